// The engine-backed web view on real pages: loading, title, reload, source, and refusing
// downloads. The engine runs its own processes; these tests wait for its answers.

#include "platform/WebEngineView.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/WebEngineForTests.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const bool kPrepared = PrepareWebEngineForTests();
constexpr int kEngineMs = kWebEngineAnswerMs;

QUrl Fixture(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral(TALDRIX_WEBVIEW_DATA "/") + QString::fromLatin1(name));
}

struct WebViewTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(kPrepared);
        RegisterWebEngineView();
        view = CreateWebView(&window);
        ASSERT_NE(view, nullptr);
        window.resize(400, 300);
        view->Widget()->resize(400, 300);
        window.show();
    }
    // Loads url and answers whether it loaded.
    bool Load(const QUrl& url)
    {
        QSignalSpy finished(view, &WebView::LoadFinished);
        view->Navigate(url);
        return finished.wait(kEngineMs) && finished.last().at(0).toBool();
    }
    QWidget window;
    WebView* view = nullptr;
};

TEST_F(WebViewTest, LocalPageLoadsWithItsTitleAndReloads)
{
    QSignalSpy titles(view, &WebView::TitleChanged);
    ASSERT_TRUE(Load(Fixture("page.html")));
    EXPECT_EQ(view->Url(), Fixture("page.html"));
    if (view->Title() != QStringLiteral("Zażółć stronę")) {
        ASSERT_TRUE(titles.wait(kEngineMs));
    }
    EXPECT_EQ(view->Title(), QStringLiteral("Zażółć stronę"));

    QSignalSpy finished(view, &WebView::LoadFinished);
    view->Reload();
    ASSERT_TRUE(finished.wait(kEngineMs));
    EXPECT_TRUE(finished.last().at(0).toBool());
    EXPECT_EQ(view->Url(), Fixture("page.html"));
}

TEST_F(WebViewTest, SourceArrivesByCallback)
{
    ASSERT_TRUE(Load(Fixture("page.html")));
    QString source;
    bool arrived = false;
    QEventLoop loop;
    view->PageSource([&](const QString& html) {
        source = html;
        arrived = true;
        loop.quit();
    });
    if (!arrived) {
        QTimer::singleShot(kEngineMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(source.contains(QStringLiteral("#closewindow#")));
}

TEST_F(WebViewTest, DownloadIsRefused)
{
    QSignalSpy refused(view, &WebView::DownloadRefused);
    view->Navigate(Fixture("archive.zip"));
    ASSERT_TRUE(refused.wait(kEngineMs));
    EXPECT_EQ(refused.first().at(0).toUrl(), Fixture("archive.zip"));
}

// As root the engine's sandbox cannot start, and the engine would end the whole program at
// its first page. Prepared, the program turns the sandbox off; a view made where that did
// not happen says so in place of the page and loads nothing.
TEST(WebViewAsRoot, PreparingTurnsTheSandboxOffAndAnUnpreparedViewSaysWhy)
{
    if (geteuid() != 0 && getuid() != 0)
        GTEST_SKIP() << "only as root does the engine refuse to start its sandbox";
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    RegisterWebEngineView();
    QWidget window;
    WebView* view = CreateWebView(&window);
    ASSERT_NE(view, nullptr);
    const auto* label = qobject_cast<QLabel*>(view->Widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), WebViewRefusedText());
    EXPECT_TRUE(label->text().contains(QStringLiteral("root")));
    QSignalSpy finished(view, &WebView::LoadFinished);
    view->Navigate(Fixture("page.html"));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_TRUE(view->Url().isEmpty());

    PrepareWebEngine();
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    // The views made from now on are real ones; the first tells the user, once.
    FakeAppServices app;
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(qobject_cast<QWebEngineView*>(CreateWebView(&window)->Widget()), nullptr);
    EXPECT_EQ(app.feedback.statusMessages, QStringList{WebViewSandboxOffText()});
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
}

}  // namespace
