// The places panel in the real main window: made with the window on the folders panel's first
// page, reached by the buttons of its toolbar, and kept in config.db between two runs.

#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedFolderPrompt.h"
#include "platform/testing/ScriptedPrompt.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "workspace/mLumListView.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QDir>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Drives the real TfGlowny through two runs on one set of temporary folders, with a direct look
// into config.db between them. The first run adds a place, makes a folder and refreshes the list
// by clicking the toolbar buttons that buttonOf finds for the window's actions, while scripted
// prompts hand back answers set before the clicks. The order of the three scopes matters: the
// first window has to be destroyed before the file is read, and the second window lists what was
// stored. The application folders are shared state, so they are swapped at the start and put back
// at the end.
QToolButton* buttonOf(QToolBar* bar, QAction* action)
{
    return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

TEST(PlacesPanel, MadeWithTheWindowReachedByItsToolbarAndKeptBetweenRuns)
{
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    // The trailing slash lets the names of subfolders be appended directly, and it is part of the
    // value expected in config.db.
    const QString site = dir.filePath(QStringLiteral("strona/"));
    QDir().mkpath(site + QStringLiteral("css"));
    FakeAppServices services;
    ScriptedPrompt prompt;
    ScriptedFolderPrompt folders;
    {
        TfGlowny window;
        window.SetLockKeyReader([] { return std::nullopt; });
        window.PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
        window.resize(1100, 700);
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(window.fMiejsca) << "the first page of the folders panel";
        // Kept to prove that hiding and showing the panel brings back this same list and does not
        // make another.
        TfLumListView* places = window.fMiejsca;

        // As a user brings the panel back: View → "Panel: Katalogi".
        window.panelKatalogow->hide();
        QApplication::processEvents();
        QAction* item = window.mnWidok->findChild<QAction*>(QStringLiteral("mnpanelKatalogow"));
        ASSERT_TRUE(item);
        window.mnWidok->popup(window.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.mnWidok));
        // Return triggers the menu's active action, so the item has to be made active first.
        window.mnWidok->setActiveAction(item);
        QTest::keyClick(window.mnWidok, Qt::Key_Return);
        ASSERT_TRUE(window.panelKatalogow->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(window.fMiejsca, places) << "made once";
        EXPECT_TRUE(places->isVisible());
        EXPECT_EQ(places->objectName(), QStringLiteral("fMiejsca"));
        QWidget* page = window.PCKatalogi->findChild<QWidget*>(QStringLiteral("pgMiejsca"));
        EXPECT_EQ(places->parentWidget(), page);
        EXPECT_EQ(places->fListType, QString());
        auto* bar = page->findChild<QToolBar*>();
        ASSERT_TRUE(bar);
        EXPECT_LT(bar->geometry().bottom(), places->geometry().top()) << "the toolbar above the list";
        EXPECT_EQ(places->width(), page->width());

        // "Dodaj miejsce" asks for a folder.
        EXPECT_EQ(window.btnDodajMiejsce->text(), QStringLiteral("Dodaj miejsce"));
        // Set before the click, because the action is carried out inside mouseClick and needs its
        // answer there.
        folders.answers = {site};
        QTest::mouseClick(buttonOf(bar, window.btnDodajMiejsce), Qt::LeftButton);
        ASSERT_EQ(places->Lista->topLevelItemCount(), 1);
        QTreeWidgetItem* place = places->Lista->topLevelItem(0);
        EXPECT_EQ(place->text(0), QStringLiteral("strona"));

        // "Utwórz folder" makes one in the selected folder.
        place->setSelected(true);
        places->Lista->setCurrentItem(place);
        prompt.textAnswers = {QStringLiteral("js")};
        EXPECT_EQ(window.mnUtworzFolder2->text(), QStringLiteral("Utwórz folder"));
        QTest::mouseClick(buttonOf(bar, window.mnUtworzFolder2), Qt::LeftButton);
        EXPECT_TRUE(QFileInfo(site + QStringLiteral("js")).isDir());

        // "Odśwież" lists every place again from the disk.
        QDir().mkpath(site + QStringLiteral("img"));
        place->setExpanded(true);
        // Three folders: css from the start, js from the button and img made straight on the disk.
        EXPECT_EQ(place->childCount(), 3);
        QDir(site + QStringLiteral("img")).removeRecursively();
        EXPECT_EQ(window.mnOdswiezFolder2->text(), QStringLiteral("Odśwież"));
        QTest::mouseClick(buttonOf(bar, window.mnOdswiezFolder2), Qt::LeftButton);
        // With img gone, css and js remain. The item itself must survive the refresh, as place is
        // still read here.
        EXPECT_EQ(place->childCount(), 2);

        // Another sender reaches nothing.
        QAction stranger;
        stranger.setData(1);
        window.MiejscaOptionsClick(&stranger);
        // The one question is from the click on btnDodajMiejsce; a second would mean the unknown
        // action had asked for a folder.
        EXPECT_EQ(folders.questions.size(), 1u);
        // Closing the window saves its settings, the places among them.
    }
    {
        TLumConfig config(Folders().dataFolder + QStringLiteral("config.db"), false);
        EXPECT_EQ(config.LumDB()->GetValue(QStringLiteral("SELECT v2 FROM tx_lists WHERE idn=100"), {}), site);
    }
    {
        TfGlowny window;
        window.SetExitMode(TfGlowny::ExitForInstaller);
        window.SetLockKeyReader([] { return std::nullopt; });
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(window.fMiejsca);
        // No click adds a place in this run, so the item has to come from what the first run
        // stored.
        ASSERT_EQ(window.fMiejsca->Lista->topLevelItemCount(), 1);
        EXPECT_EQ(window.fMiejsca->Lista->topLevelItem(0)->text(0), QStringLiteral("strona"));
    }
    SetFolders(saved);
}

}  // namespace
