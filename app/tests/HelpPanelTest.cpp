// The help panel on the bottom page "Pomoc" and the preview window in the real main window,
// over the recording web view.

#include "app/Glowny.h"
#include "app/PanelPages.h"
#include "app/SideFolding.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeWebView.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"
#include "workspace/WorkspaceHost.h"

#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Builds a real main window over temporary folders, so that a test can put help files in the
// program folder and see what the window makes of them. The view records its calls instead of
// loading pages, so the addresses used need not exist.
struct HelpPanel : ::testing::Test {
    QTemporaryDir dir;
    // Taken when the fixture is constructed, before SetUp points the folders elsewhere, and put
    // back by TearDown.
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;

    void SetUp() override
    {
        UseTemporaryFolders(dir);
        FakeWebView::Register();
        make();
    }
    void make()
    {
        // The old window goes before the new one is constructed; a plain assignment would keep
        // both alive for a moment.
        window.reset();
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        // The reader reports no key state, so the window does not depend on the keyboard of the
        // machine that runs the test.
        window->SetLockKeyReader([] { return std::nullopt; });
    }
    void TearDown() override
    {
        window.reset();
        // Objects marked with deleteLater wait for an event loop, which no longer runs here. They
        // are deleted now, while the temporary folders and the view's maker are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegisterWebViewMaker(nullptr);
        SetFolders(saved);
    }
    // Uses a mouse click at the tab's middle instead of setting the page, so the panel is made in
    // the way a user causes it. A caption that is not found clicks nothing.
    void clickTab(const QString& caption)
    {
        QTabBar* tabs = window->PCWyniki->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    }
    // The cast is valid while the fake is the registered maker. The result is the view's own list,
    // not a copy.
    static QStringList& CallsOf(WebView* view) { return static_cast<FakeWebView*>(view)->Calls; }
};

TEST_F(HelpPanel, ShowingPomocMakesThePanelOnceAndItsPageGoesToTheOnePreviewWindow)
{
    // isVisible() is true when all the parents are shown too, so the bottom area has to be
    // unfolded and the window shown before the checks below mean anything.
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->panelWynikow->show();
    window->resize(1000, 700);
    window->show();
    EXPECT_EQ(Workspace().fPomoc(), nullptr);
    clickTab(QStringLiteral("Pomoc"));
    // A QPointer becomes null when its object is deleted, so the later comparison also shows that
    // the panel survived the change of tabs.
    QPointer<TfPomoc> pomoc = window->fPomoc;
    ASSERT_TRUE(pomoc);
    EXPECT_EQ(Workspace().fPomoc(), pomoc);
    EXPECT_EQ(window->PanelPageWindows().Window(QStringLiteral("pgPomoc")), pomoc);
    EXPECT_EQ(pomoc->parentWidget(), window->PCWyniki->currentWidget());
    EXPECT_TRUE(pomoc->isVisible());
    EXPECT_FALSE(pomoc->isWindow());
    EXPECT_EQ(pomoc->size(), pomoc->parentWidget()->contentsRect().size());
    clickTab(QStringLiteral("Wyniki"));
    clickTab(QStringLiteral("Pomoc"));
    EXPECT_EQ(window->fPomoc, pomoc) << "made once";

    // "Zewnętrzne okno" shows the panel's page in the preview window the Help menu uses too.
    ASSERT_TRUE(pomoc->Podglad);
    // This file is not created; the recording view just notes the address.
    const QUrl page = QUrl::fromLocalFile(Folders().programFolder + QStringLiteral("pomoc.html"));
    pomoc->Podglad->Navigate(page);
    pomoc->btnZewnetrzneOkno->click();
    TfPodglad* preview = Workspace().Podglad();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview, window->PodgladWindow());
    EXPECT_EQ(preview->parentWidget(), window.get());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(CallsOf(preview->Podglad).last(), QStringLiteral("Navigate ") + page.toString());
}

TEST_F(HelpPanel, InsideLinksOpenTheirFileInThePreviewWindow)
{
    const QString prog = Folders().programFolder;
    struct Case {
        QString link;
        QString shown;  // the file the preview window shows; empty: no window
    };
    const QString file = prog + QStringLiteral("data/sfiles/kurs/index.html");
    // The link is "@", then a file, then "^" and a page inside it. %%SELF_PATH%% stands for the
    // program folder, and blanks around the file are cut. The preview shows the file itself, so
    // "rozdzial2.html" does not turn up in the expected address.
    const Case cases[] = {
        {QStringLiteral("@%%SELF_PATH%%data/sfiles/kurs/index.html^rozdzial2.html"), file},
        {QStringLiteral("@%%SELF_PATH%%data/sfiles/kurs/index.html^"), file},
        {QStringLiteral("@%%SELF_PATH%%data/sfiles/kurs/index.html"), file},
        {QStringLiteral("@  %%SELF_PATH%%data/sfiles/kurs/index.html  ^x"), file},
        // No file before the page: nothing to show.
        {QStringLiteral("@^index.html"), {}},
        {QStringLiteral("@"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        // A new window for every case: a preview left from the one before would hide that an empty
        // link opens none.
        make();
        QAction item(c.link);
        item.setToolTip(c.link);
        window->RunWWW(&item);
        // The preview is searched for among the window's children, so null means that none was
        // made.
        TfPodglad* preview = window->findChild<TfPodglad*>();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(preview, nullptr);
            continue;
        }
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->URL, c.shown);
        EXPECT_EQ(preview->URLONLINE, c.shown);
        EXPECT_EQ(CallsOf(preview->Podglad), QStringList{QStringLiteral("Navigate ") + QUrl::fromLocalFile(c.shown).toString()});
    }
}

TEST_F(HelpPanel, HelpMenuManualOpensThePreviewWindowOnceForAllItsUses)
{
    const QString manual = Folders().programFolder + QStringLiteral("data/sfiles/php/KursPHP.chm");
    QDir().mkpath(QFileInfo(manual).path());
    QFile(manual).open(QIODevice::WriteOnly);
    // The window was made in SetUp, before the manual existed, so its links have to be checked
    // again for the item to appear. An empty file is enough.
    window->UpdateHelpLinks();
    QAction* item = nullptr;
    for (QAction* a : window->mnPomoc->actions())
        if (a->text() == QStringLiteral("Kurs PHP"))
            item = a;
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible());
    item->trigger();
    TfPodglad* preview = window->findChild<TfPodglad*>();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    // A compiled manual is shown by its page: both start pages are that page's address.
    const QString page = QStringLiteral("mk:@MSITStore:") + manual + QStringLiteral("::index.html");
    EXPECT_EQ(CallsOf(preview->Podglad).last(), QStringLiteral("Navigate ") + QUrl(page).toString());
    EXPECT_EQ(preview->URL, page);
    EXPECT_EQ(preview->URLONLINE, page);
    // Escape hides the preview without deleting it. The second trigger must bring back the same
    // object, which the count of one and the still valid pointer show.
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    item->trigger();
    EXPECT_EQ(window->findChildren<TfPodglad*>().size(), 1);
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(HelpPanel, WithoutAWebViewManualsShownInsideStayHidden)
{
    RegisterWebViewMaker(nullptr);
    // The window from SetUp was made with a view available, so a new one is needed after the maker
    // is withdrawn.
    make();
    const QString manual = Folders().programFolder + QStringLiteral("data/sfiles/php/KursPHP.chm");
    QDir().mkpath(QFileInfo(manual).path());
    // The manual exists just as in the test above, which leaves the missing web view as the reason
    // for hiding the item.
    QFile(manual).open(QIODevice::WriteOnly);
    window->UpdateHelpLinks();
    for (QAction* a : window->mnPomoc->actions())
        if (a->text() == QStringLiteral("Kurs PHP"))
            EXPECT_FALSE(a->isVisible());
}

}  // namespace
