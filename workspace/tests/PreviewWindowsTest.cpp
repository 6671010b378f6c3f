// The preview window and the help panel over the recording web view: the tests answer for
// the engine by emitting its signals.

#include "platform/BrowserToolBar.h"
#include "platform/testing/FakeWebView.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QUrl kPage = QUrl::fromLocalFile(QStringLiteral("/srv/pomoc/index.html"));

struct PreviewWindows : ::testing::Test {
    void SetUp() override { FakeWebView::Register(); }
    void TearDown() override { RegisterWebViewMaker(nullptr); }

    static FakeWebView* ViewOf(WebView* view) { return static_cast<FakeWebView*>(view); }
    // The engine's answer to a navigation: the page committed and finished.
    static void Arrive(WebView* view, const QUrl& url)
    {
        auto* fake = ViewOf(view);
        fake->Navigate(url);
        fake->Calls.removeLast();
        Q_EMIT fake->UrlChanged(url);
        Q_EMIT fake->LoadFinished(true);
    }
};

TEST_F(PreviewWindows, MadeWithHiddenTabsAndTheBrowserPageInFront)
{
    QWidget owner;
    TfPodglad window(&owner);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Podgląd"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.PC->count(), 3);
    EXPECT_FALSE(window.PC->tabBar()->isVisibleTo(&window));
    EXPECT_EQ(window.PC->currentWidget(), window.pgCHM);
    ASSERT_TRUE(window.Podglad);
    EXPECT_FALSE(window.btnWstecz->isEnabled());
    EXPECT_FALSE(window.btnDalej->isEnabled());
    EXPECT_EQ(window.btnStronaGlowna->toolTip(), QStringLiteral("Wersja Online"));
}

TEST_F(PreviewWindows, ButtonsRunTheirCommandByTag)
{
    struct Case {
        const char* button;
        QString url, online;
        QStringList calls;
    };
    const QString start = QStringLiteral("  /srv/pomoc/start.html ");
    const Case cases[] = {
        {"btnPoczatek", start, {}, {QStringLiteral("Navigate file:///srv/pomoc/start.html")}},
        {"btnPoczatek", {}, QStringLiteral("https://example.org/"), {}},  // empty start page: nothing
        {"btnStronaGlowna", {}, QStringLiteral("https://example.org/a"), {QStringLiteral("Navigate https://example.org/a")}},
        {"btnStronaGlowna", start, {}, {}},
        {"btnWstecz", {}, {}, {QStringLiteral("Back")}},
        {"btnDalej", {}, {}, {QStringLiteral("Forward")}},
        {"btnOdswiez", {}, {}, {QStringLiteral("Reload")}},
        {"btnStop", {}, {}, {QStringLiteral("Stop")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QWidget owner;
        TfPodglad window(&owner);
        window.URL = c.url;
        window.URLONLINE = c.online;
        window.OpcjeIE(window.findChild<QToolButton*>(QString::fromLatin1(c.button)));
        EXPECT_EQ(ViewOf(window.Podglad)->Calls, c.calls);
    }
    // Only a tool button carries a command.
    QWidget owner;
    TfPodglad window(&owner);
    window.URL = start;
    window.OpcjeIE(window.IEAddress);
    window.OpcjeIE(nullptr);
    EXPECT_TRUE(ViewOf(window.Podglad)->Calls.isEmpty());
}

TEST_F(PreviewWindows, AddressFieldNavigatesAndFollowsTheCompletedPage)
{
    QWidget owner;
    TfPodglad window(&owner);
    auto* view = ViewOf(window.Podglad);
    for (const char* blank : {"", "   "}) {
        window.IEAddress->setText(QString::fromLatin1(blank));
        QTest::keyClick(window.IEAddress, Qt::Key_Return);
    }
    EXPECT_TRUE(view->Calls.isEmpty());
    window.IEAddress->setText(QStringLiteral("  https://example.org/ręce  "));
    QTest::keyClick(window.IEAddress, Qt::Key_Return);
    EXPECT_EQ(view->Calls, QStringList{QStringLiteral("Navigate https://example.org/ręce")});

    Arrive(view, kPage);
    EXPECT_EQ(window.IEAddress->text(), kPage.toString());
    view->PageTitle = QStringLiteral("Spis treści");
    Q_EMIT view->TitleChanged(view->PageTitle);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Spis treści"));
    Q_EMIT view->TitleChanged({});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Podgląd"));

    view->CanBack = true;
    Q_EMIT view->HistoryChanged();
    EXPECT_TRUE(window.btnWstecz->isEnabled());
    EXPECT_FALSE(window.btnDalej->isEnabled());
    view->CanBack = false;
    view->CanForward = true;
    Q_EMIT view->HistoryChanged();
    EXPECT_FALSE(window.btnWstecz->isEnabled());
    EXPECT_TRUE(window.btnDalej->isEnabled());
}

TEST_F(PreviewWindows, CompiledHelpAddressHidesTheAddressFieldForGood)
{
    QWidget owner;
    TfPodglad window(&owner);
    auto* view = ViewOf(window.Podglad);
    window.ShowPage(kPage, kPage.toLocalFile(), kPage.toLocalFile());
    EXPECT_TRUE(window.panelIE->isVisible());

    // The page itself may fail: what counts is the address shown.
    const QUrl chm(QStringLiteral("mk:@MSITStore:/srv/pomoc/kurs.chm::index.htm"));
    ASSERT_TRUE(chm.isValid());
    window.ShowPage(chm, chm.toString(), chm.toString());
    EXPECT_EQ(view->Calls.last(), QStringLiteral("Navigate mk:@MSITStore:/srv/pomoc/kurs.chm::index.htm"));
    Q_EMIT view->LoadFinished(false);
    EXPECT_FALSE(window.panelIE->isVisible());

    Arrive(view, kPage);
    window.hide();
    window.ShowPage(kPage, {}, {});
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.panelIE->isVisible());
}

TEST_F(PreviewWindows, ShowPageSetsBothStartPagesAndEscapeOnlyHides)
{
    QWidget owner;
    QPointer<TfPodglad> window = new TfPodglad(&owner);
    window->PC->setCurrentWidget(window->pgRTF);
    window->ShowPage(kPage, QStringLiteral("/srv/pomoc/index.html"), QStringLiteral("/srv/pomoc/index.html"));
    EXPECT_EQ(window->PC->currentWidget(), window->pgCHM);
    EXPECT_EQ(window->URL, QStringLiteral("/srv/pomoc/index.html"));
    EXPECT_EQ(window->URLONLINE, window->URL);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ViewOf(window->Podglad)->Calls, QStringList{QStringLiteral("Navigate ") + kPage.toString()});

    // Escape while the page still loads: the window hides and lives on.
    QTest::keyClick(window->IEAddress, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parent(), &owner);
    window->ShowPage(QUrl(), window->URL, window->URLONLINE);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PreviewWindows, WithoutAWebViewTheWindowsStayBlank)
{
    RegisterWebViewMaker(nullptr);
    QWidget owner;
    TfPodglad window(&owner);
    TfPomoc pomoc;
    EXPECT_EQ(window.Podglad, nullptr);
    EXPECT_EQ(pomoc.Podglad, nullptr);
    window.URL = QStringLiteral("/srv/pomoc/index.html");
    window.OpcjeIE(window.btnPoczatek);
    window.ShowPage(kPage, {}, {});
    pomoc.OpcjeIE(pomoc.btnZewnetrzneOkno);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PreviewWindows, HelpPanelCarriesItsPageIntoTheOnePreviewWindow)
{
    FakeWorkspaceHost host;
    QWidget owner;
    int made = 0;
    host.makePodglad = [&] {
        ++made;
        return new TfPodglad(&owner);
    };
    TfPomoc pomoc;
    EXPECT_EQ(pomoc.btnZewnetrzneOkno->toolTip(), QStringLiteral("Pokaż pomoc w zewnętrznym oknie"));
    EXPECT_EQ(BrowserToolBar::Tag(pomoc.btnZewnetrzneOkno), 6);
    // Before any page there is nothing to carry over.
    pomoc.OpcjeIE(pomoc.btnZewnetrzneOkno);
    EXPECT_EQ(made, 0);

    pomoc.URL = QStringLiteral("/srv/pomoc/start.html");
    pomoc.URLONLINE = QStringLiteral("https://example.org/pomoc");
    Arrive(pomoc.Podglad, kPage);
    for (int i = 0; i < 2; ++i) {
        pomoc.OpcjeIE(pomoc.btnZewnetrzneOkno);
        ASSERT_TRUE(host.podglad);
        EXPECT_TRUE(host.podglad->isVisible());
        host.podglad->hide();
    }
    EXPECT_EQ(made, 1);
    TfPodglad* preview = host.podglad;
    EXPECT_EQ(preview->URL, pomoc.URL);
    EXPECT_EQ(preview->URLONLINE, pomoc.URLONLINE);
    EXPECT_EQ(ViewOf(preview->Podglad)->Calls,
              QStringList(2, QStringLiteral("Navigate ") + kPage.toString()));
    // The panel's own buttons act on the panel.
    pomoc.OpcjeIE(pomoc.btnStronaGlowna);
    EXPECT_EQ(ViewOf(pomoc.Podglad)->Calls.last(), QStringLiteral("Navigate https://example.org/pomoc"));
}

TEST(PreviewWindowsToolBar, AddressPanelKeepsAFixedMarginForTheButtons)
{
    BrowserToolBar bar(nullptr, 200);
    for (int tag = 0; tag < 6; ++tag)
        bar.AddButton("b", QStringLiteral("B"), QStyle::SP_ArrowBack, tag);
    bar.SetPanel(new QWidget);
    bar.show();
    for (int width : {700, 320, 150}) {
        bar.resize(width, bar.height());
        EXPECT_EQ(bar.Panel()->width(), qMax(0, width - 200)) << width;
    }
}

}  // namespace
