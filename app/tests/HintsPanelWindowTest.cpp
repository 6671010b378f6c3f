// The hints panel in the real main window: the window of its results page, fed by the
// current document's refresh timer only while that page is the one shown.

#include "app/Glowny.h"
#include "app/PanelPages.h"
#include "app/SideFolding.h"
#include "app/tests/TemporaryFolders.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/TfPodpowiedzi.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeWebView.h"

#include <QDockWidget>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Holds a real main window over temporary folders, with a recording web view for the pages of the
// panels.
struct HintsPanelWindow : ::testing::Test {
    QTemporaryDir dir;
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;

    void SetUp() override
    {
        UseTemporaryFolders(dir);
        FakeWebView::Register();
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
    }
    void TearDown() override
    {
        window.reset();
        // Deferred deletions are carried out by hand, since no event loop follows, and before the
        // folders and the view's maker are changed back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegisterWebViewMaker(nullptr);
        SetFolders(saved);
    }
    void clickTab(const QString& caption)
    {
        QTabBar* tabs = window->PCWyniki->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    }
    // Calls the caret and timer handlers directly, so the test does not wait for real time. The
    // twenty rounds give the refresh room to act if it has to wait for several ticks after a caret
    // move.
    static void settle(TfOkno* okno)
    {
        okno->EdytorCaretPosChanged(nullptr);
        for (int i = 0; i < 20; ++i)
            okno->TimerRefreshTimer();
    }
};

TEST_F(HintsPanelWindow, ThePageHoldsOnePanelAndOnlyAShownPanelIsFed)
{
    DocumentHost& host = window->Documents();
    // Starts on the results page, whose position is confirmed by name below, so that the hints
    // page is not the one shown and its panel is not active yet.
    window->PCWyniki->setCurrentIndex(2);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->panelWynikow->show();
    window->resize(1000, 700);
    window->show();
    ASSERT_EQ(window->PCWyniki->currentWidget()->objectName(), QStringLiteral("pgWyniki"));
    EXPECT_FALSE(host.PodpowiedziActive());

    clickTab(QStringLiteral("Podpowiedzi"));
    // The panel is made by the click. The QPointer would turn null if it were deleted when the
    // user leaves the page, which the return from Pomoc checks.
    QPointer<TfPodpowiedzi> panel = host.fPodpowiedzi();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(host.PodpowiedziActive());
    EXPECT_EQ(window->PanelPageWindows().Window(QStringLiteral("pgPodpowiedzi")), panel);
    EXPECT_EQ(panel->parentWidget(), window->PCWyniki->currentWidget());
    EXPECT_TRUE(panel->isVisible());
    clickTab(QStringLiteral("Pomoc"));
    clickTab(QStringLiteral("Podpowiedzi"));
    EXPECT_EQ(host.fPodpowiedzi(), panel);

    const QString path = dir.filePath(QStringLiteral("notatka.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("zwykły tekst\n");
    f.close();
    TfOkno* okno = window->OtworzPlik(path);
    ASSERT_TRUE(okno);
    // The refresh feeds the panel from the current document, so the opened one has to be the
    // host's last document before its timer is run.
    ASSERT_EQ(host.lastOkno(), okno);

    // A plain text has no hint: the general page comes back...
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("red")));
    // The colour page was put in front beforehand on purpose: the change back to the general page
    // is what shows that the refresh reached the panel.
    settle(okno);
    EXPECT_EQ(panel->PC->currentWidget(), panel->pgOgolne);
    // ...but not while another results page is shown.
    ASSERT_TRUE(panel->ShowColor(nullptr, QStringLiteral("blue")));
    clickTab(QStringLiteral("Wyniki"));
    EXPECT_FALSE(host.PodpowiedziActive());
    // The same refresh as before, but with the panel out of sight. The colour page must stay in
    // front, which shows that a hidden panel is left alone.
    settle(okno);
    EXPECT_EQ(panel->PC->currentWidget(), panel->pgCOLOR);
}

}  // namespace
