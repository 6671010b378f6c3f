/*
 * Checks that the main window's layout and options survive in its settings store and that damaged,
 * missing or unwritable settings leave a usable window. Most tests fill config.db in a temporary
 * folder through store(), build a TfGlowny over it, drive the window, then read the file back with
 * stored() or build a second window and compare. The fixture swaps the program's global folders
 * around each test, so they must be set before a window is built. Later groups make one write fail
 * inside SQLite, put folders where the file should be, and call the tooltip and placement rules
 * directly.
 */
#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "app/WindowPlacement.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"
#include "storage/testing/SqliteOpenHook.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QHelpEvent>
#include <gtest/gtest.h>

namespace {

// Member order matters: the initialiser of data calls dir.filePath(), so dir has to be declared
// first. Each test gets its own instance and so its own folder, which QTemporaryDir deletes at the
// end.
struct MainSettings : ::testing::Test {
    QTemporaryDir dir;
    // Taken while the fixture is constructed, before SetUp() replaces the global folders;
    // TearDown() puts this copy back so that later tests in the same process don't inherit a
    // deleted folder.
    AppFolders saved = Folders();
    // The trailing slash is needed because configFile() and SetUp() append names to this string
    // without adding a separator.
    QString data = dir.filePath(QStringLiteral("user/"));
    FakeAppServices services;

    void SetUp() override
    {
        AppFolders f;
        f.programFolder = dir.filePath(QStringLiteral("prog/"));
        f.dataFolder = data;
        f.languageFolder = f.programFolder + QStringLiteral("data/lang/polski/");
        SetFolders(f);
        // mkpath() creates the missing parents too, so this one call also makes the user folder in
        // which config.db is to be created.
        QDir().mkpath(data + QStringLiteral("data"));
    }
    void TearDown() override { SetFolders(saved); }

    QString configFile() const { return data + QStringLiteral("config.db"); }

    // Writes keys as an earlier run or the settings dialog left them.
    void store(std::initializer_list<std::tuple<const char*, const char*, QString>> keys)
    {
        TLumConfig config(configFile(), false);
        for (const auto& [section, name, value] : keys)
            config.SetValue(QString::fromLatin1(section), QString::fromLatin1(name), value);
    }
    QString stored(const char* section, const char* name)
    {
        TLumConfig config(configFile(), false);
        return config.GetValue(QString::fromLatin1(section), QString::fromLatin1(name), QStringLiteral("<none>"));
    }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Handling one event can post others, as when a resize asks for a new layout, so several
    // passes run before sizes and positions are read.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

// Lists the panel entries in menu order with a tick on the checked ones, so one comparison covers
// text, order and state. It reads the actions as they stand and does not emit aboutToShow first.
QStringList panelItems(const TfGlowny& w)
{
    QStringList items;
    for (QAction* a : w.mnWidok->actions())
        if (a->text().startsWith(QStringLiteral("Panel: ")))
            items << a->text() + (a->isChecked() ? QStringLiteral(" ✓") : QString());
    return items;
}

// Looks the action up by object name, "mn" followed by the panel's own name. The result is null if
// the menu owns no such action, so a caller should check it before use.
QAction* panelItem(const TfGlowny& w, const QDockWidget* panel)
{
    return w.mnWidok->findChild<QAction*>(QStringLiteral("mn") + panel->objectName());
}

}  // namespace

TEST_F(MainSettings, SavedLayoutComesBackInANewWindow)
{
    // Placed relative to the available area, so a taskbar or panel at the screen's edge does not
    // push the expected rectangle off it.
    const QRect placement(available().topLeft() + QPoint(20, 10), QSize(700, 520));
    {
        TfGlowny w;
        // A new user: every side folded, the window maximised.
        EXPECT_TRUE(w.isMaximized());
        EXPECT_TRUE(w.PanelSides().IsFolded(Qt::LeftDockWidgetArea));
        EXPECT_TRUE(w.PanelSides().IsFolded(Qt::BottomDockWidgetArea));
        EXPECT_TRUE(w.panelKatalogow->isHidden());
        EXPECT_EQ(w.LastPath, QDir::homePath()) << "a folder every system has";

        // The maximised state has to go first: the geometry set next is meant as the normal one,
        // and "0" is the state expected in the store further down.
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(placement);
        w.PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
        w.PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
        w.addDockWidget(Qt::RightDockWidgetArea, w.panelNarzedzi);
        w.PanelSides().SetFolded(Qt::RightDockWidgetArea, false);
        w.panelWynikow->setFloating(true);
        w.show();
        settle();
        // Dock sizes come from the window's layout, so the resize waits until the window is shown
        // and its events are handled. The width 230 is checked again in the second window.
        w.resizeDocks({w.panelKatalogow}, {230}, Qt::Horizontal);
        w.panelWynikow->resize(260, 180);
        settle();
        w.PCKatalogi->setCurrentIndex(2);
        w.PCWyniki->setCurrentIndex(1);
        w.PCNarzedzia->setCurrentIndex(1);
        w.lastFontSize = 14;
        w.LastPath = QStringLiteral("/srv/projekty");
        w.MinimizeToTray = true;
        w.statusBar()->hide();
        // Saved explicitly while the window is still alive, so the checks below look at the result
        // of this call and not of closing.
        w.SaveConfig();
        EXPECT_EQ(stored("PN_panelWynikow", "CurrentDock"), QString()) << "floating";
        EXPECT_EQ(stored("PN_panelNarzedzi", "CurrentDock"), QStringLiteral("panelDockRight"));
        EXPECT_EQ(stored("Windows", "LastVersion"), QStringLiteral("3.0"));
        EXPECT_EQ(stored("Windows", "State"), QStringLiteral("0"));
        w.SetExitMode(TfGlowny::ExitForInstaller);
    }

    // Loads what the block above saved. The checks up to show() cover state that must already be
    // in place on construction; the docked width waits until after it, when the layout has run.
    TfGlowny w;
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.geometry(), placement);
    EXPECT_EQ(w.dockWidgetArea(w.panelKatalogow), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w.dockWidgetArea(w.panelNarzedzi), Qt::RightDockWidgetArea);
    EXPECT_TRUE(w.panelWynikow->isFloating()) << "a floating panel is not docked again";
    EXPECT_EQ(w.panelWynikow->size(), QSize(260, 180));
    EXPECT_FALSE(w.PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    EXPECT_TRUE(w.PanelSides().IsFolded(Qt::TopDockWidgetArea));
    EXPECT_EQ(w.PCKatalogi->currentIndex(), 2);
    EXPECT_EQ(w.PCWyniki->currentIndex(), 1);
    EXPECT_EQ(w.PCNarzedzia->currentIndex(), 1);
    EXPECT_EQ(w.lastFontSize, 14);
    EXPECT_EQ(w.LastPath, QStringLiteral("/srv/projekty"));
    EXPECT_TRUE(w.MinimizeToTray);
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_FALSE(w.menuBar()->isHidden());
    w.show();
    settle();
    EXPECT_EQ(w.panelKatalogow->width(), 230);
    EXPECT_EQ(panelItems(w), (QStringList{QStringLiteral("Panel: Pomoc i wyniki ✓"), QStringLiteral("Panel: Narzędzia ✓"),
                                          QStringLiteral("Panel: Katalogi ✓")}));
    // Indexes 0 to 2 are the three panel entries, so the submenu of the tools panel has to be at
    // 3. value() gives null for a shorter menu, which fails the check without a crash.
    EXPECT_EQ(w.mnWidok->actions().value(3), w.mnPanelNarzedzi->menuAction()) << "the items come first";
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

// Separates two ways for a panel to be off the screen. In a folded side it is hidden but still
// counts as shown; closed by the user it no longer counts. Triggering the item moves the panel
// from the first state to visible, then to closed.
TEST_F(MainSettings, PanelItemsToggleTheirPanelAndOpenAFoldedSide)
{
    TfGlowny w;
    w.show();
    settle();
    QAction* katalogi = panelItem(w, w.panelKatalogow);
    ASSERT_NE(katalogi, nullptr);
    EXPECT_EQ(katalogi->toolTip(), QStringLiteral("panelKatalogow"));
    ASSERT_TRUE(w.PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    EXPECT_TRUE(w.PanelSides().PanelShown(w.panelKatalogow)) << "folded away, not closed";

    // Emitted by hand so that the menu's handlers run without a popup. The tick must follow what
    // is on the screen, so it is off although PanelShown() is true.
    Q_EMIT w.mnWidok->aboutToShow();
    EXPECT_FALSE(katalogi->isChecked()) << "not on the screen";
    katalogi->trigger();
    EXPECT_TRUE(katalogi->isChecked());
    EXPECT_FALSE(w.PanelSides().IsFolded(Qt::LeftDockWidgetArea)) << "showing it opens its side";
    EXPECT_FALSE(w.panelKatalogow->isHidden());
    katalogi->trigger();
    EXPECT_TRUE(w.panelKatalogow->isHidden()) << "the user closes it";
    EXPECT_FALSE(katalogi->isChecked());
    EXPECT_FALSE(w.PanelSides().PanelShown(w.panelKatalogow));

    // This action belongs to no menu, so the handler is called directly. Its tooltip is the part
    // that would name a panel, as "panelKatalogow" does for the real item above.
    QAction stray(QStringLiteral("Panel: ?"));
    stray.setToolTip(QStringLiteral("TrayIcon"));
    w.PASKIcLICK(&stray);
    EXPECT_FALSE(stray.isChecked()) << "a hint naming no panel does nothing";
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

// Hiding a side must not cost the panel its width: 300 is saved while the side is open, has to
// survive the folding and the window's end, and must come back when the next window opens the
// side.
TEST_F(MainSettings, FoldedSideKeepsThePanelsSize)
{
    {
        TfGlowny w;
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(QRect(available().topLeft(), QSize(700, 500)));
        w.PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
        w.show();
        settle();
        w.resizeDocks({w.panelKatalogow}, {300}, Qt::Horizontal);
        settle();
        w.SaveConfig();
        // An assertion and not an expectation, since the later comparisons with 300 mean nothing
        // if the layout did not grant that width in the first place.
        ASSERT_EQ(stored("PN_panelKatalogow", "Width"), QStringLiteral("300"));
        // No SaveConfig() call follows the folding, so the "Minimized" value checked below has to
        // be written by the folding itself or as the window goes.
        w.PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
        settle();
    }
    EXPECT_EQ(stored("PN_panelKatalogow", "Width"), QStringLiteral("300")) << "not overwritten while folded";
    // Folding is kept under the side's own section, spLeft, so the panel stays marked as visible
    // while its side is minimised.
    EXPECT_EQ(stored("PN_panelKatalogow", "Visible"), QStringLiteral("1"));
    EXPECT_EQ(stored("spLeft", "Minimized"), QStringLiteral("1"));

    TfGlowny w;
    w.show();
    settle();
    ASSERT_TRUE(w.panelKatalogow->isHidden());
    panelItem(w, w.panelKatalogow)->trigger();
    settle();
    EXPECT_EQ(w.panelKatalogow->width(), 300) << "the width from before the folding";
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

TEST_F(MainSettings, FirstStartDefaultsAreWrittenOnce)
{
    {
        TfGlowny w;
        // Read while the window is still open: the defaults must be committed by the time the
        // constructor returns, not left for the closing save.
        EXPECT_EQ(stored("Program", "DefaultEncoding"), QStringLiteral("3"));
        EXPECT_EQ(stored("Program", "DefaultFormat"), QStringLiteral("0"));
        EXPECT_EQ(stored("Program", "DefaultCodePage"), QString());
        EXPECT_EQ(stored("Program", "FileSaveBackupFolder"), data + QStringLiteral("backups/"));
        // The user's choices in the settings dialog.
        store({{"Program", "DefaultEncoding", QStringLiteral("5")},
               {"Program", "FileSaveBackupFolder", QStringLiteral("/srv/kopie/")}});
    }
    // By now the first window has closed and a second one has loaded. Neither may put the defaults
    // back over the 5 and the folder stored in between.
    TfGlowny again;
    EXPECT_EQ(stored("Program", "DefaultEncoding"), QStringLiteral("5"));
    EXPECT_EQ(stored("Program", "FileSaveBackupFolder"), QStringLiteral("/srv/kopie/"));
    again.SetExitMode(TfGlowny::ExitForInstaller);
}

// LoadConfig(false) is the reload for a window already in use. The test stores keys of both kinds
// at once, then checks that the first five take effect and that the others leave the window as the
// user has it.
TEST_F(MainSettings, ReloadOffTakesOnlyTheRunningOptions)
{
    TfGlowny w;
    w.show();
    settle();
    const QRect placement = w.normalGeometry();
    store({{"Windows", "ShowMainMenu", QStringLiteral("0")},
           {"Windows", "MinimizeToTray", QStringLiteral("1")},
           {"Program", "ShowAnimations", QStringLiteral("0")},
           {"Program", "ShowOneTab", QStringLiteral("0")},
           {"Program", "ShowCloseTab", QStringLiteral("0")},
           {"Windows", "Width", QStringLiteral("333")},
           {"Windows", "State", QStringLiteral("0")},
           {"Windows", "ShowStatus", QStringLiteral("0")},
           {"Windows", "SkinName", QStringLiteral("Inna")},
           {"Program", "TabWyniki", QStringLiteral("2")},
           {"spLeft", "Minimized", QStringLiteral("0")},
           {"PN_panelNarzedzi", "CurrentDock", QStringLiteral("panelDockTop")},
           {"Editor", "FontSize", QStringLiteral("20")}});
    w.LoadConfig(false);
    EXPECT_TRUE(w.menuBar()->isHidden());
    EXPECT_TRUE(w.MinimizeToTray);
    EXPECT_FALSE(w.ShowAnimations);
    EXPECT_FALSE(w.ShowOneTab);
    EXPECT_FALSE(w.ShowCloseTab);

    // From here on the stored value differs from the expected one: width 333 does not change the
    // normal geometry, state 0 does not end the maximised state, tab 2 stays at 0, and font size
    // 20 stays at 10.
    EXPECT_EQ(w.normalGeometry(), placement);
    EXPECT_TRUE(w.isMaximized());
    EXPECT_FALSE(w.statusBar()->isHidden());
    EXPECT_EQ(w.SkinName, QStringLiteral("Light Board (internal)"));
    EXPECT_EQ(w.PCWyniki->currentIndex(), 0);
    EXPECT_TRUE(w.PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    EXPECT_EQ(w.dockWidgetArea(w.panelNarzedzi), Qt::BottomDockWidgetArea);
    EXPECT_EQ(w.lastFontSize, 10);
    EXPECT_EQ(panelItems(w).size(), 3) << "no second set of panel items";
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

// Damaged or foreign values read as something usable and the loading goes on.
TEST_F(MainSettings, BadStoredValues)
{
    const QRect screen = available();
    const QPoint at = screen.topLeft() + QPoint(40, 30);
    // Centres a 400 by 300 window with the same whole-number arithmetic as QRect::center(). On an
    // available area of 1920 by 1040 at the origin the centres are (959, 519) and (199, 149),
    // which puts the window at (760, 370).
    const QRect removed = QRect(0, 0, 400, 300).translated(screen.center() - QRect(0, 0, 400, 300).center());
    // States "1" and "7" both have to open a normal window at the stored rectangle. The other two
    // cases keep state "0" and test the rectangle: one is cut to the available area, one is moved
    // back onto the screen.
    struct Case {
        const char* what;
        int left, top, width, height;
        const char* state;
        QRect expected;
    } cases[] = {
        {"left minimised", at.x(), at.y(), 500, 400, "1", QRect(at, QSize(500, 400))},
        {"unknown state", at.x(), at.y(), 500, 400, "7", QRect(at, QSize(500, 400))},
        {"huge", screen.left(), screen.top(), 1000000000, 1000000000, "0", screen},
        {"on a screen since removed", 5000, 4000, 400, 300, "0", removed},
    };
    for (const Case& c : cases) {
        // Each case starts from a new file; otherwise keys left by the case before it would mix
        // with the ones stored here.
        QFile::remove(configFile());
        store({{"Windows", "SkinName", QStringLiteral("x")},
               {"Windows", "Left", QString::number(c.left)},
               {"Windows", "Top", QString::number(c.top)},
               {"Windows", "Width", QString::number(c.width)},
               {"Windows", "Height", QString::number(c.height)},
               {"Windows", "State", QString::fromLatin1(c.state)}});
        TfGlowny w;
        EXPECT_FALSE(w.isMaximized()) << c.what;
        EXPECT_EQ(w.geometry(), c.expected) << c.what;
        w.SetExitMode(TfGlowny::ExitForInstaller);
    }

    // Puts several kinds of bad value into one file: negative, not a number, out of range, unknown
    // name. Good values stand among them, so a load that stopped at the first bad key would show
    // up.
    QFile::remove(configFile());
    store({{"Windows", "SkinName", QStringLiteral("x")},
           {"Windows", "Width", QStringLiteral("-5")},
           {"Windows", "Height", QStringLiteral("szeroko")},
           {"Windows", "State", QStringLiteral("abc")},
           {"Program", "TabWyniki", QStringLiteral("7")},
           {"Program", "TabNarzedzia", QStringLiteral("-1")},
           {"Program", "TabKatalogi", QStringLiteral("1")},
           {"PN_panelKatalogow", "CurrentDock", QStringLiteral("FormMagnet")},
           {"PN_panelNarzedzi", "CurrentDock", QStringLiteral("PANELDOCKRIGHT")},
           {"spBottom", "Minimized", QStringLiteral("0")}});
    TfGlowny w;
    EXPECT_TRUE(w.isMaximized()) << "a state that is no number reads as its default";
    // The width -5 is raised at least to what the window needs. For the height, stored as a word,
    // no exact value is asked, only one above zero.
    EXPECT_GE(w.normalGeometry().width(), w.minimumSizeHint().width());
    EXPECT_GT(w.normalGeometry().height(), 0);
    EXPECT_EQ(w.PCWyniki->currentIndex(), 0) << "outside the pages: left as it was";
    EXPECT_EQ(w.PCNarzedzia->currentIndex(), 0);
    EXPECT_EQ(w.PCKatalogi->currentIndex(), 0) << "a page whose tab is hidden gives way to the first";
    EXPECT_EQ(w.dockWidgetArea(w.panelKatalogow), Qt::LeftDockWidgetArea) << "no such dock site: stays";
    // The stored name is in capitals, so dock site names have to be matched without regard to
    // case.
    EXPECT_EQ(w.dockWidgetArea(w.panelNarzedzi), Qt::RightDockWidgetArea) << "the loading went on";
    EXPECT_FALSE(w.PanelSides().IsFolded(Qt::BottomDockWidgetArea));
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

TEST_F(MainSettings, WindowOptionsOfTheStore)
{
    store({{"Windows", "SkinName", QStringLiteral("x")},
           {"Windows", "Width", QStringLiteral("400")},
           {"Windows", "Height", QStringLiteral("300")},
           {"Windows", "State", QStringLiteral("0")},
           {"Windows", "AlwaysCenter", QStringLiteral("1")},
           {"Windows", "AlwaysOnTop", QStringLiteral("1")},
           {"Windows", "OpcMDI", QStringLiteral("0")},
           {"Windows", "ExtBorders", QStringLiteral("0")},
           {"Windows", "FormMagnet", QStringLiteral("1")},
           {"Program", "TabKatalogi", QStringLiteral("3")}});
    {
        TfGlowny w;
        // Centring is measured on the whole screen, geometry(), not on the available area. For 400
        // by 300 the offsets are 200 and 150, so a 1920 by 1080 screen gives (760, 390).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(w.geometry().topLeft(), QPoint(screen.width() / 2 - 200, screen.height() / 2 - 150));
        EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(w.TrybZakladkowy);
        EXPECT_EQ(w.PCKatalogi->currentIndex(), 3) << "a page with its tab shown";
        EXPECT_EQ(w.SkinName, QStringLiteral("x"));
    }
    // The skin keys change nothing here and go back as they came.
    EXPECT_EQ(stored("Windows", "SkinName"), QStringLiteral("x"));
    EXPECT_EQ(stored("Windows", "ExtBorders"), QStringLiteral("0"));
    EXPECT_EQ(stored("Windows", "FormMagnet"), QStringLiteral("1"));
    // The test did not store this key, so its value comes from the window's own writing.
    EXPECT_EQ(stored("Windows", "Skin"), QStringLiteral("1"));
}

// Lower layers see the window's store as settings, storage and above as the store itself;
// both answer nothing before the window is set and after the services go.
TEST_F(MainSettings, TheStoreIsHandedOutAsSettingsAndAsItself)
{
    // Declared outside the block so that it outlives the services: the last two checks then show
    // that the store is withdrawn because the services went, not because the window did.
    TfGlowny w;
    w.SetExitMode(TfGlowny::ExitForInstaller);
    {
        MainWindowServices main;
        EXPECT_EQ(App().Config(), nullptr);
        EXPECT_EQ(MainConfig(), nullptr);
        main.SetWindow(&w);
        ASSERT_NE(w.Config(), nullptr);
        // The cast brings both sides to the base type, so the comparison is between pointers to
        // the same SettingsStore part of one object.
        EXPECT_EQ(App().Config(), static_cast<SettingsStore*>(w.Config()));
        EXPECT_EQ(MainConfig(), w.Config());
        // Written through one view and read through the other, with the letter case changed on the
        // way. The default is 0, so 7 can come only from the shared store, and only if section and
        // name ignore case.
        App().Config()->SetValueInt(QStringLiteral("Test"), QStringLiteral("Liczba"), 7);
        EXPECT_EQ(MainConfig()->GetValueInt(QStringLiteral("TEST"), QStringLiteral("liczba"), 0), 7);
        EXPECT_EQ(App().Config()->FileName(), configFile());
    }
    EXPECT_EQ(App().Config(), nullptr);
    EXPECT_EQ(MainConfig(), nullptr);
}

// Panels of one side keep their rows: side by side stays side by side, one under the
// other stays so.
TEST_F(MainSettings, PanelsKeepTheirRowsInASide)
{
    {
        TfGlowny w;
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(QRect(available().topLeft(), QSize(760, 560)));
        w.addDockWidget(Qt::TopDockWidgetArea, w.panelKatalogow);
        // Qt::Vertical puts this panel below the one already in the area, which is what gives the
        // two the rows 0 and 1 checked after the save.
        w.addDockWidget(Qt::TopDockWidgetArea, w.panelNarzedzi, Qt::Vertical);
        w.PanelSides().SetFolded(Qt::TopDockWidgetArea, false);
        w.PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
        w.addDockWidget(Qt::BottomDockWidgetArea, w.panelWynikow);
        w.show();
        settle();
        ASSERT_LT(w.panelKatalogow->y(), w.panelNarzedzi->y());
        w.SaveConfig();
        w.SetExitMode(TfGlowny::ExitForInstaller);
    }
    EXPECT_EQ(stored("PN_panelKatalogow", "DockRow"), QStringLiteral("0"));
    EXPECT_EQ(stored("PN_panelNarzedzi", "DockRow"), QStringLiteral("1"));
    {
        TfGlowny w;
        w.show();
        settle();
        EXPECT_EQ(w.dockWidgetArea(w.panelKatalogow), Qt::TopDockWidgetArea);
        EXPECT_EQ(w.dockWidgetArea(w.panelNarzedzi), Qt::TopDockWidgetArea);
        EXPECT_LT(w.panelKatalogow->y(), w.panelNarzedzi->y()) << "one under the other";
        EXPECT_EQ(w.panelKatalogow->x(), w.panelNarzedzi->x());
        EXPECT_EQ(w.dockWidgetArea(w.panelWynikow), Qt::BottomDockWidgetArea);

        // Turns the same two panels into one row, so the next window has to replace the stored
        // rows and not merely repeat them.
        w.splitDockWidget(w.panelKatalogow, w.panelNarzedzi, Qt::Horizontal);
        settle();
        ASSERT_EQ(w.panelKatalogow->y(), w.panelNarzedzi->y());
        w.close();  // the exit saves the settings
    }
    TfGlowny w;
    w.show();
    settle();
    EXPECT_EQ(w.panelKatalogow->y(), w.panelNarzedzi->y()) << "side by side";
    EXPECT_LT(w.panelKatalogow->x(), w.panelNarzedzi->x());
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

// The window's settings go to the store as one: a step failing half-way leaves none of the
// new values (a layout half old, half new would come back at the next start), and the user
// is told.
struct SettingsTransaction : MainSettings {
    // The write of one setting fails as on a full disk. The trigger is a temporary one, kept
    // by the connection alone: a settings file holding a trigger is refused when it opens.
    static QByteArray failingWrite(const char* name)
    {
        // RAISE(ABORT) undoes the failing statement but leaves the transaction open, so earlier
        // writes vanish only if the caller rolls back. The trigger fires on inserts, not on a
        // plain UPDATE, so the setting must not be in the file yet. Names are given in lower case,
        // as "lastpath" for LastPath.
        return QByteArrayLiteral("CREATE TEMP TRIGGER full_disk BEFORE INSERT ON main.tx_config WHEN NEW.name = '") +
               name + QByteArrayLiteral("' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    }
    // A temporary trigger acts on the connection that created it. Reads and writes through other
    // connections, such as those of stored(), are not affected.
    static void failOn(TLumDatabase& db, const char* name) { db.ExecSQL(QString::fromLatin1(failingWrite(name))); }
    // Searches the messages recorded by the fake services for part of the trigger's own error
    // text, so a general failure notice without the database's reason would not count.
    bool told() const
    {
        for (const auto& m : services.messages)
            if (m.body.contains(QStringLiteral("disk is full")))
                return true;
        return false;
    }
};

TEST_F(SettingsTransaction, SaveFailingHalfWayKeepsNoneOfItAndIsTold)
{
    {
        TfGlowny w;
        w.PCWyniki->setCurrentIndex(2);
        w.lastFontSize = 16;
        failOn(*w.Config()->LumDB(), "lastpath");
        EXPECT_ANY_THROW(w.SaveConfig());
        // The rollback must be done before the exception reaches the caller; a transaction left
        // open would carry the half-written settings into later work on this connection.
        EXPECT_FALSE(w.Config()->LumDB()->InTransaction());
        EXPECT_EQ(stored("Windows", "SkinName"), QStringLiteral("<none>")) << "written before the failure, rolled back";
        EXPECT_EQ(stored("Editor", "FontSize"), QStringLiteral("<none>"));
        // SaveConfig() reports by throwing and shows nothing itself. The message appears only once
        // the window closes, which is why told() is checked again after the block.
        EXPECT_FALSE(told());
        // Closing the window saves again, fails the same way and says so.
    }
    EXPECT_TRUE(told());
    EXPECT_EQ(stored("Windows", "Width"), QStringLiteral("<none>"));

    // The store still works: the next save goes through once the fault is gone.
    TfGlowny w;
    // The trigger went with the first window's connection, so the same two values that were rolled
    // back above can now be stored.
    w.PCWyniki->setCurrentIndex(2);
    w.lastFontSize = 16;
    w.SaveConfig();
    EXPECT_EQ(stored("Editor", "FontSize"), QStringLiteral("16"));
    EXPECT_EQ(stored("Program", "TabWyniki"), QStringLiteral("2"));
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

TEST_F(SettingsTransaction, LoadFailingHalfWayKeepsNoneOfItAndTheWindowOpens)
{
    // The window opens the file itself: the failing write is set up on every connection
    // opened from here on, the file made beforehand so the trigger has its table.
    { TLumConfig made(configFile(), false); }
    // Has to exist before the window, whose constructor opens the file and writes the defaults. It
    // also reaches the connections of stored(), which only read and so do not set the trigger off.
    SqliteOpenHook fullDisk(failingWrite("filesavebackupfolder"));
    TfGlowny w;
    EXPECT_EQ(stored("Program", "DefaultEncoding"), QStringLiteral("<none>")) << "written before the failure, rolled back";
    EXPECT_EQ(stored("Program", "FileSaveBackupFolder"), QStringLiteral("<none>"));
    EXPECT_FALSE(w.Config()->LumDB()->InTransaction());
    // Here the failure comes during construction, so it must be caught and reported there: an
    // exception would leave no window at all.
    EXPECT_TRUE(told());
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

TEST_F(MainSettings, StoreThatCannotBeOpenedIsLeftAlone)
{
    // A folder stands at each of the names for attempts 0 to 5, and SQLite cannot open a folder as
    // a database. Blocking just the first name would leave the others to fall back on.
    for (int i = 0; i <= 5; ++i)
        QDir().mkpath(TLumConfig::AttemptFileName(configFile(), i));
    TfGlowny w;
    // Config() still returns an object, but the database inside it is null. Code using LumDB()
    // therefore has to allow for null even when the store itself is there.
    ASSERT_EQ(w.Config()->LumDB(), nullptr);
    // A new user with a working store gets a maximised window, so this shows that a store that
    // failed to open is not treated as an empty one.
    EXPECT_FALSE(w.isMaximized()) << "nothing applied";
    EXPECT_NO_THROW(w.LoadConfig(true));
    EXPECT_NO_THROW(w.SaveConfig());
    EXPECT_EQ(panelItems(w).size(), 0);
}

TEST_F(MainSettings, ToolTipsOfTheWindowFollowTheHintRule)
{
    TfGlowny w;
    w.show();
    settle();
    auto* button = new QWidget(w.centralWidget());
    button->setGeometry(10, 10, 40, 20);
    button->show();
    // Has no parent, so it lies outside the window. Its tooltip must appear unchanged, marks
    // included, while the button inside the window shows just the part after the mark.
    QWidget stranger;
    for (QWidget* widget : {button, &stranger}) {
        widget->setToolTip(QStringLiteral("Zapisz^^Zapisuje bieżący plik"));
        // Sent directly, so the test needs neither a real pointer nor the hover delay. The point
        // (5, 5) lies inside the 40 by 20 button.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &help);
        EXPECT_EQ(QToolTip::text(), widget == button ? QStringLiteral("Zapisuje bieżący plik")
                                                     : QStringLiteral("Zapisz^^Zapisuje bieżący plik"));
        QToolTip::hideText();
    }
    w.SetExitMode(TfGlowny::ExitForInstaller);
}

TEST(MainSettingsHint, TextAfterTheFirstMarkIsShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Zapisz", "Zapisz"}, {"Zapisz^^Zapisuje plik", "Zapisuje plik"}, {"a^^b^^c", "b^^c"}, {"^^", ""}, {"", ""}};
    for (const auto& [hint, shown] : cases) {
        QString text = QString::fromUtf8(hint);
        // Changes the string in place. The cut is made after the first "^^", so "a^^b^^c" becomes
        // "b^^c"; a text without the mark stays whole.
        TfGlowny::sHintManagerShowHint(text);
        EXPECT_EQ(text, QString::fromUtf8(shown)) << hint;
    }
}

TEST(MainSettingsPlacement, StoredRectanglesFitTheScreens)
{
    // The second screen begins where the first ends, at x = 1920, and reaches to 3200. Fixed
    // rectangles make the results independent of the machine running the test.
    const QRect primary(0, 0, 1920, 1040);
    const QRect second(1920, 0, 1280, 1000);
    const QSize minimum(300, 200);
    // Size is fitted first, then position. A rectangle still touching a screen keeps its corner,
    // even partly off it: 5000 wide at x = 2000 becomes 1280 wide and stays at 2000. One touching
    // no screen is centred on the primary: 800 by 600 goes to (959 - 399, 519 - 299) = (560, 220).
    // In the last case left plus width would exceed a 32-bit int, so the edges cannot simply be
    // added up; the size becomes 1920 by 200 and the corner (0, 420).
    struct Case {
        const char* what;
        int left, top, width, height;
        QRect expected;
    } cases[] = {
        {"inside", 100, 50, 800, 600, QRect(100, 50, 800, 600)},
        {"partly off stays", -40, 900, 800, 600, QRect(-40, 900, 800, 600)},
        {"on the second screen", 2000, 100, 800, 600, QRect(2000, 100, 800, 600)},
        {"too wide for its screen", 2000, 100, 5000, 600, QRect(2000, 100, 1280, 600)},
        {"negative size", 100, 50, -5, -5, QRect(100, 50, 300, 200)},
        {"huge", 0, 0, 1000000000, 1000000000, QRect(0, 0, 1920, 1040)},
        {"screen removed", 4000, 200, 800, 600, QRect(560, 220, 800, 600)},
        {"far away, no overflow", 2147483000, 2147483000, 2147483000, 100, QRect(0, 420, 1920, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPlacement(c.left, c.top, c.width, c.height, {primary, second}, primary, minimum), c.expected)
            << c.what;
}
