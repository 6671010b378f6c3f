// The engine-backed web view on real pages: loading, title, reload, source, and refusing
// downloads. The engine runs its own processes; these tests wait for its answers.

#include "platform/WebEngineView.h"
#include "platform/testing/WebEngineForTests.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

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

}  // namespace
