// The menus, toolbars and plug-ins of the definition files in the main window, built from
// fixture folders and compared with the expected tree; running their commands; the toolbars
// menu; the conditions refreshed with the current document; the panels' page windows; the
// Tools and Help items; folding a side by a double click on its splitter.

#include "app/Glowny.h"
#include "app/OwnerMenuStatus.h"
#include "app/PanelPages.h"
#include "app/SideFolding.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "platform/ExceptionReport.h"
#include "platform/testing/FakeAppServices.h"

#include <QApplication>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The root of the fixtures comes from the source tree through a compile-time string, so the tests
// find them whatever the working directory is. It ends in a slash, so names are appended to it
// directly.
const QString kFixtures = QStringLiteral(TALDRIX_SOURCE_DIR "/app/tests/data/xmlmenus/");

// Copies a fixture folder with its subfolders. The part of each path after `from` is kept with its
// leading slash, so neither argument may end in one: from ".../xmlmenus/prog", the file
// ".../xmlmenus/prog/data/menu/B.xml" leaves "/data/menu/B.xml" to be put after `to`.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        // QFile::copy creates no folders, so the folder entries are made here; this also carries
        // over folders that hold no files.
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// Gives the caption without mnemonic marks, so "&Pomoc" compares equal to "Pomoc"; a separator
// becomes "-" and so still gets a visible place in the dump.
QString plain(const QAction* a) { return a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove(u'&'); }

// One line per item made from a definition, with the path of captions that leads to it.
void dumpItems(const QString& path, const QList<QAction*>& actions, const QString& prog, QStringList& out)
{
    for (QAction* a : actions) {
        const QString caption = plain(a);
        // Having the HelpContext property at all marks an item as made from a definition; its
        // value does not matter. Items without it add no line.
        if (a->property("HelpContext").isValid()) {
            QString line = path + caption;
            // QAction::toolTip falls back to the caption when none was set, so an equal text says
            // nothing and is left out. The temporary program folder differs in each run and is
            // written as <prog>/: a tooltip "[/tmp/x/data/menu/m.xml][]open:/tmp/x/kurs.pdf" is
            // listed as "{[<prog>/data/menu/m.xml][]open:<prog>/kurs.pdf}".
            if (!a->isSeparator() && a->toolTip() != caption)
                line += QStringLiteral(" {%1}").arg(QString(a->toolTip()).replace(prog, QStringLiteral("<prog>/")));
            if (!a->shortcut().isEmpty())
                line += QStringLiteral(" [") + a->shortcut().toString() + u']';
            if (!a->icon().isNull())
                line += QStringLiteral(" [obrazek]");
            if (!a->isVisible())
                line += QStringLiteral(" [ukryta]");
            if (!a->isEnabled())
                line += QStringLiteral(" [wyłączona]");
            out << line;
        }
        // The submenu is walked even when its own item was not listed, which is how entries added
        // inside a built-in menu are found.
        if (a->menu())
            dumpItems(path + caption + QStringLiteral(" > "), a->menu()->actions(), prog, out);
    }
}

// Lists the menu bar, then popupGlobal, then the toolbars in the order of coolBarTop. The result
// is compared line by line with expected.txt, so changing this order or the wording of a mark
// means changing that file too.
QStringList dumpWindow(TfGlowny& w)
{
    const QString prog = Folders().programFolder;
    QStringList out;
    dumpItems({}, w.menuBar()->actions(), prog, out);
    dumpItems(QStringLiteral("popupGlobal > "), w.popupGlobal->actions(), prog, out);
    for (QToolBar* bar : w.coolBarTop) {
        // The test dumps a window that was never shown, where isVisible() is false for every
        // toolbar; isHidden() tells apart the ones hidden explicitly.
        const QString path = QStringLiteral("%1 \"%2\"%3 > ")
                                 .arg(bar->objectName(), bar->windowTitle(),
                                      bar->isHidden() ? QStringLiteral(" [ukryty]") : QString());
        // The actions are dumped one at a time so that the menu of a button follows its own item.
        // That menu hangs on the QToolButton and not on the action, so dumpItems alone would miss
        // it; " v " in the path tells it from a submenu's " > ".
        for (QAction* a : bar->actions()) {
            dumpItems(path, {a}, prog, out);
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)); button && button->menu())
                dumpItems(path + plain(a) + QStringLiteral(" v "), button->menu()->actions(), prog, out);
        }
    }
    return out;
}

// A file that cannot be opened gives one line naming it, so the comparison fails with the cause in
// its output instead of matching an empty list. Blank lines are dropped.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("missing ") + path};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Gives each test its own temporary folders, fake services and a list of reported exceptions.
// Members are destroyed in reverse order, so the services declared before the window outlive it.
struct XmlMenusWindow : ::testing::Test {
    QTemporaryDir dir;
    // Taken while the fixture is constructed, before SetUp switches to the temporary folders, so
    // TearDown can put the real ones back.
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;
    QStringList reported;
    ExceptionReportHandler previous;

    void SetUp() override
    {
        UseTemporaryFolders(dir);
        // The handler captures this fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        previous = SetExceptionReportHandler([this](const QString& message) { reported << message; });
    }
    void TearDown() override
    {
        // The window goes first, while the temporary folders and the collecting handler are still
        // in place for whatever its destruction does.
        window.reset();
        // No event loop runs between tests, so objects waiting on deleteLater are deleted here
        // rather than during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetExceptionReportHandler(previous);
        SetFolders(saved);
    }
    // Call this once the definition files are written: the tests inspect the menus right after it,
    // with no further loading step. A second call, after the first window is reset, plays the part
    // of a restart.
    void make(int exitMode = TfGlowny::ExitForInstaller)
    {
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(exitMode);
        // The reader is replaced by one that gives no value, so the keyboard of the machine
        // running the tests plays no part.
        window->SetLockKeyReader([] { return std::nullopt; });
    }
    QString prog() const { return Folders().programFolder; }
};

TEST_F(XmlMenusWindow, BuildsTheTreeOfTheFixtureFolders)
{
    // The program folder ends in a slash, which is cut off because copyTree brings its own.
    copyTree(kFixtures + QStringLiteral("prog"), prog().chopped(1));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, so an empty file exists before the window is made.
    QFile(prog() + QStringLiteral("jest.txt")).open(QIODevice::WriteOnly);
    // A file the reader cannot read, sorted between B.xml and d.xml.
    QFile::link(QStringLiteral("/proc/self/mem"), prog() + QStringLiteral("data/menu/c.xml"));
    QDir().mkpath(prog() + QStringLiteral("plugins/grupa"));
    QFile(prog() + QStringLiteral("plugins/grupa/plugin.xml")).open(QIODevice::WriteOnly);
    // The write bit for others is added to the permissions the folder already has. The single
    // report expected below is that of c.xml, so the empty plugin.xml in this folder must not
    // cause one.
    QFile::setPermissions(prog() + QStringLiteral("plugins/grupa"),
                          QFile::permissions(prog() + QStringLiteral("plugins/grupa")) | QFile::WriteOther);
    make();

    // The built tree is printed in full on a mismatch, in the form expected.txt uses, so the two
    // can be compared directly.
    const QStringList expected = readLines(kFixtures + QStringLiteral("expected.txt"));
    const QStringList built = dumpWindow(*window);
    EXPECT_EQ(built, expected) << built.join(u'\n').toStdString();

    // The unreadable file was reported and the files after it were still read.
    ASSERT_EQ(reported.size(), 1) << reported.join(u'\n').toStdString();
    EXPECT_TRUE(reported[0].contains(QStringLiteral("c.xml"))) << reported[0].toStdString();
    // A new top-level menu at its position; a second "Pomoc" only where the owner asked for it.
    EXPECT_EQ(plain(window->menuBar()->actions().at(2)), QStringLiteral("Wtyczki"));
    int help = 0;
    // Each comparison adds 0 or 1, which counts the top-level menus captioned "Pomoc".
    for (QAction* a : window->menuBar()->actions())
        help += plain(a) == QStringLiteral("Pomoc");
    EXPECT_EQ(help, 2);
}

TEST_F(XmlMenusWindow, ItemsRunTheirCommandsAndTheToolbarsMenuShowsAndHidesBands)
{
    copyTree(kFixtures + QStringLiteral("prog"), prog().chopped(1));
    make();
    const QString menuFile = prog() + QStringLiteral("data/menu/B.xml");
    // The toolbar built from a definition is looked up by its object name. ASSERT is used because
    // the rest of the test dereferences the pointer.
    QToolBar* added = window->findChild<QToolBar*>(QStringLiteral("toolBarPlugin1"));
    ASSERT_TRUE(added);
    QAction* withMenu = added->actions().value(0);
    ASSERT_TRUE(withMenu);
    withMenu->trigger();
    auto* button = qobject_cast<QToolButton*>(added->widgetForAction(withMenu));
    ASSERT_TRUE(button && button->menu());
    // In this mode a click on the button runs its own command and only the arrow opens the menu,
    // so both commands must work separately.
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    button->menu()->actions().value(0)->trigger();
    added->actions().value(2)->trigger();  // "Pusty": its empty command still runs
    // The commands arrive in the order of the three triggers: the button's own, the first one of
    // its menu, then the empty one. The first two carry the path of their definition file in the
    // first brackets.
    EXPECT_EQ(services.commands, QStringList({QStringLiteral("[%1][]insert:a˙b").arg(menuFile),
                                              QStringLiteral("[%1][]m").arg(menuFile), QString()}));

    // "Paski narzędzi" lists the bands in order; an item shows and hides its toolbar.
    QStringList captions;
    for (QAction* item : window->mnPaskiNarzedzi->actions())
        captions << item->text();
    EXPECT_EQ(captions, QStringList({QStringLiteral("Pasek narzędzi: Główny"), QStringLiteral("Pasek narzędzi: Kompilator"),
                                     QStringLiteral("Pasek narzędzi: Schowki"), QStringLiteral("Pasek narzędzi: HTML"),
                                     QStringLiteral("Pasek wtyczki")}));
    window->resize(1000, 700);
    window->show();
    // Index 2 is "Schowki" in the list checked above, so a change in the order of the bands moves
    // this one as well.
    QAction* schowki = window->mnPaskiNarzedzi->actions().at(2);
    EXPECT_TRUE(schowki->isChecked());
    // Both the toolbar and the check mark are tested after each trigger, since the two must stay
    // in step.
    schowki->trigger();
    EXPECT_TRUE(window->toolBarSchowki->isHidden());
    EXPECT_FALSE(schowki->isChecked());
    schowki->trigger();
    EXPECT_FALSE(window->toolBarSchowki->isHidden());
    // The HTML toolbar starts the second row, and the appended toolbar joins that row.
    EXPECT_TRUE(window->toolBarBreak(window->toolBarHTML));
    // Called directly so that the next check sees the rows as correctToolbars leaves them.
    window->correctToolbars();
    EXPECT_FALSE(window->toolBarBreak(added));
}

TEST_F(XmlMenusWindow, ConditionsFollowTheCurrentDocument)
{
    // The shipped HTML and LaTeX toolbars.
    QDir().mkpath(prog() + QStringLiteral("data/menu"));
    // These are the real files of the source tree and not fixtures, so editing them can change
    // what this test sees.
    for (const char* name : {"html.xml", "latex.xml"})
        QFile::copy(QStringLiteral(TALDRIX_SOURCE_DIR "/data/menu/") + QLatin1String(name),
                    prog() + QStringLiteral("data/menu/") + QLatin1String(name));
    make();
    QToolBar* latex = window->findChild<QToolBar*>(QStringLiteral("toolBarPlugin1"));
    ASSERT_TRUE(latex);
    EXPECT_EQ(latex->windowTitle(), QStringLiteral("Pasek narzędzi: LaTeX"));
    // The 14 counts separators too; adding or removing an entry in latex.xml means changing it
    // here.
    ASSERT_EQ(latex->actions().size(), 14);
    for (QAction* a : latex->actions())
        EXPECT_TRUE(a->isSeparator() || !a->icon().isNull()) << plain(a).toStdString();
    const QList<QAction*> items = window->toolBarHTML->actions();
    ASSERT_GE(items.size(), 10);
    QAction* bold = items.first();
    const auto php = *std::find_if(items.begin(), items.end(), [](QAction* a) { return plain(a) == QStringLiteral("Kod PHP"); });
    EXPECT_EQ(plain(php), QStringLiteral("Kod PHP"));
    auto visible = [](QAction* a) { return a->isVisible(); };
    // An item with a condition starts out hidden, before any refresh has run.
    EXPECT_FALSE(visible(bold));

    window->OdswiezStatusyGlowne();
    EXPECT_FALSE(visible(bold)) << "no document";
    // An empty name still yields a document window, whose syntax the loop below sets by hand.
    auto* okno = qobject_cast<TfOkno*>(window->OtworzDokument(QString()));
    ASSERT_TRUE(okno);
    // Each row holds a syntax, then whether the first HTML item, the "Kod PHP" item and the whole
    // LaTeX toolbar should show. For "php" both items show and the LaTeX toolbar is hidden; for
    // "HTML" only the first item shows; for "css" nothing does.
    for (const auto& [syntax, html, phpShown, tex] :
         {std::tuple{"php", true, true, false}, std::tuple{"HTML", true, false, false},
          std::tuple{"css", false, false, false}, std::tuple{"latex", false, false, true}}) {
        okno->fSyntax = QString::fromLatin1(syntax);
        // Setting fSyntax alone is not relied on to update anything, so each row asks for a
        // refresh before it looks.
        window->OdswiezStatusyGlowne();
        EXPECT_EQ(visible(bold), html) << syntax;
        EXPECT_EQ(visible(php), phpShown) << syntax;
        EXPECT_EQ(latex->isHidden(), !tex) << syntax;
    }

    // Anything but an action, a menu, a button or a toolbar is listed and left alone.
    QLabel label;
    // The label is disabled beforehand so that a refresh acting on it would show: with empty
    // conditions it has to stay as it was.
    label.setEnabled(false);
    window->OwnerMenuStatus().Add(&label, QStringLiteral(""), QStringLiteral(""));
    window->OdswiezStatusyGlowne();
    EXPECT_FALSE(label.isEnabled());
}

TEST_F(XmlMenusWindow, IfExistsEntryIsMadeHiddenAndShownAtTheNextRefresh)
{
    QDir().mkpath(prog() + QStringLiteral("data/menu"));
    QFile file(prog() + QStringLiteral("data/menu/m.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The entry goes into the existing "Narzędzia" menu, matched by its caption. The file is
    // closed before the window is made so that its whole text is on disk.
    file.write(R"(<p><menu caption="Narzędzia"><menu caption="Podręcznik" open="%%SELF_PATH%%kurs.pdf" visibled="ifexists"/></menu></p>)");
    file.close();
    // The file exists before the window does, so the item being hidden at first comes from waiting
    // for the refresh and not from a missing file.
    QFile(prog() + QStringLiteral("kurs.pdf")).open(QIODevice::WriteOnly);
    make();
    QAction* item = nullptr;
    for (QAction* a : window->mnNarzedziaGlowne->actions())
        if (plain(a) == QStringLiteral("Podręcznik"))
            item = a;
    ASSERT_TRUE(item);
    // The expected text shows that %%SELF_PATH%% becomes the program folder, not the data/menu
    // folder in which m.xml lies.
    EXPECT_EQ(item->toolTip(), QStringLiteral("[%1data/menu/m.xml][]open:%1kurs.pdf").arg(prog()));
    EXPECT_FALSE(item->isVisible());
    window->OdswiezStatusyGlowne();
    EXPECT_TRUE(item->isVisible());
}

TEST_F(XmlMenusWindow, PanelPagesMakeTheirWindowOnceOnFirstShow)
{
    make();
    // The counter shows how often the maker is asked, and the flag lets the same maker fail first
    // and succeed later.
    int made = 0;
    bool fail = true;
    window->PanelPageWindows().Register(QStringLiteral("pgPomoc"), [&](QWidget*) -> QWidget* {
        ++made;
        if (fail)
            throw std::runtime_error("nie teraz");
        auto* w = new QLabel(QStringLiteral("Pomoc"));
        w->setObjectName(QStringLiteral("fPomoc"));
        return w;
    });
    // The side is unfolded and the panel shown because the clicks below need a tab bar that is
    // laid out and visible.
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->panelWynikow->show();
    window->resize(1000, 700);
    window->show();
    QTabBar* tabs = window->PCWyniki->tabBar();
    // Clicks the tab as a user would instead of setting the index, so the page is shown through
    // the normal signals. A caption that is not found clicks nothing.
    auto clickTab = [&](const QString& caption) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    };
    // A maker that fails leaves the page empty, is reported and is asked again.
    clickTab(QStringLiteral("Pomoc"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(reported.size(), 1);
    // The failure must not leave the main window with its painting switched off.
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_EQ(window->PanelPageWindows().Window(QStringLiteral("pgPomoc")), nullptr);
    fail = false;
    // The maker is asked when its page comes to the front, so the test goes to another tab and
    // back to give it a second chance.
    clickTab(QStringLiteral("Wyniki"));
    clickTab(QStringLiteral("Pomoc"));
    EXPECT_EQ(made, 2);
    QWidget* pomoc = window->PanelPageWindows().Window(QStringLiteral("pgPomoc"));
    ASSERT_TRUE(pomoc);
    // The maker returned a widget without a parent; afterwards it must belong to the page that is
    // showing.
    EXPECT_EQ(pomoc->parentWidget(), window->PCWyniki->currentWidget());
    EXPECT_TRUE(pomoc->isVisible());
    clickTab(QStringLiteral("Wyniki"));
    clickTab(QStringLiteral("Pomoc"));
    EXPECT_EQ(made, 2) << "made once";
    EXPECT_EQ(window->PanelPageWindows().Window(QStringLiteral("pgPomoc")), pomoc);

    // A page nobody registered stays empty.
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("pgPusta"));
    window->PCWyniki->addTab(empty, QStringLiteral("Pusta"));
    clickTab(QStringLiteral("Pusta"));
    EXPECT_EQ(window->PCWyniki->currentWidget(), empty);
    EXPECT_TRUE(empty->children().isEmpty());
}

// Finds the first direct entry with this caption, mnemonics ignored, and does not look into
// submenus. Callers assert the result, as it is null when nothing matches.
QAction* menuItem(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (plain(a) == caption)
            return a;
    return nullptr;
}

TEST_F(XmlMenusWindow, ToolsMenuStartsATerminalAndTheFirstCalculatorFound)
{
    make();
    QStringList started;
    QStringList installed;
    // No program is started: each call is recorded as "program@folder", so an empty folder shows
    // as a trailing "@".
    window->StartProgram = [&](const QString& program, const QString& folder) { started << program + u'@' + folder; };
    // The search answers from the `installed` list, so the result does not depend on what the test
    // machine has.
    window->FindProgram = [&](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    window->KonsolaFolder = QStringLiteral("/tmp/konsola");
    QAction* terminal = menuItem(window->mnNarzedziaGlowne, QStringLiteral("Wiersz poleceń"));
    QAction* calculator = menuItem(window->mnNarzedziaGlowne, QStringLiteral("Kalkulator"));
    ASSERT_TRUE(terminal && calculator);
    installed = {QStringLiteral("xterm")};
    terminal->trigger();
    // Both calculators are present and kcalc is the one started although it stands second here, so
    // the order comes from the program's own list of candidates.
    installed = {QStringLiteral("galculator"), QStringLiteral("kcalc")};
    calculator->trigger();
    // With nothing installed the calculator starts no program and shows one message instead, which
    // has to name gnome-calculator.
    installed.clear();
    calculator->trigger();
    window->UruchomNarzedziaClick(window->mnNarzedziaGlowne);  // not an item: nothing
    EXPECT_EQ(started, QStringList({QStringLiteral("/usr/bin/xterm@/tmp/konsola"), QStringLiteral("/usr/bin/kcalc@")}));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_TRUE(services.messages[0].body.contains(QStringLiteral("gnome-calculator")));
}

TEST_F(XmlMenusWindow, HelpLinksOpenAddressesAndShowInsidePagesOnlyWithTheirFileAndOpener)
{
    make();
    QList<QUrl> opened;
    // Addresses are collected instead of being handed to a browser.
    window->OtworzAdres = [&](const QUrl& url) { opened << url; };
    QList<std::pair<QString, QString>> shown;
    // popup() returns at once, unlike exec(), and the items are checked while the menu is open.
    window->mnPomoc->popup(QPoint(0, 0));
    QAction* online = menuItem(window->mnPomoc, QStringLiteral("Dokumentacja PostgreSQL"));
    QAction* course = menuItem(window->mnPomoc, QStringLiteral("Kurs PHP"));
    QAction* latex = menuItem(window->mnPomoc, QStringLiteral("Kurs LaTeX"));
    ASSERT_TRUE(online && course && latex);
    EXPECT_TRUE(online->isVisible());
    EXPECT_FALSE(course->isVisible()) << "no manual, no opener";
    EXPECT_FALSE(latex->isVisible()) << "no manual";
    online->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));

    const QString chm = prog() + QStringLiteral("data/sfiles/php/KursPHP.chm");
    // QFile creates the file but not its folders, so the path is made first.
    QDir().mkpath(QFileInfo(chm).path());
    QFile(chm).open(QIODevice::WriteOnly);
    // The menu is closed and opened again so that it can notice the new file; the item still needs
    // an opener.
    window->mnPomoc->hide();
    window->mnPomoc->popup(QPoint(0, 0));
    EXPECT_FALSE(course->isVisible()) << "no opener";
    // Registering the opener makes the item visible at once, without opening the menu again.
    window->RegisterHelpPageOpener([&](const QString& file, const QString& page) { shown.append({file, page}); });
    EXPECT_TRUE(course->isVisible());
    course->trigger();
    ASSERT_EQ(shown.size(), 1);
    // The opener receives the full path of the manual and, separately, the page inside it.
    EXPECT_EQ(shown[0].first, chm);
    EXPECT_EQ(shown[0].second, QStringLiteral("index.html"));
    window->mnPomoc->hide();
}

TEST_F(XmlMenusWindow, MainWindowLayoutPutsTheDocumentAreaBetweenTheDocks)
{
    make();
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    // The central widget and the dock are both children of the main window, so their geometries
    // share its coordinates and can be compared directly.
    const QRect middle = window->centralWidget()->geometry();
    ASSERT_TRUE(window->panelKatalogow->isVisible());
    EXPECT_GT(middle.left(), window->panelKatalogow->geometry().right());
    EXPECT_LT(middle.left() - window->panelKatalogow->geometry().right(), 12) << "only the splitter between them";
    // QRect::right() is left + width - 1, so in a window 1000 wide the document area has to end
    // between 988 and 999.
    EXPECT_LE(middle.right(), window->width() - 1);
    EXPECT_GE(middle.right(), window->width() - 12) << "nothing docked on the right";
}

// Searches for a splitter by asking SplitterAt for one pixel after another, in window coordinates,
// so the test assumes no style's splitter width. The first pass follows the middle row of the
// document area and meets the left and right sides; the second follows its middle column and meets
// the top and bottom. Nothing is returned when the side has no splitter there.
std::optional<QPoint> splitterPoint(TfGlowny& w, Qt::DockWidgetArea area)
{
    const QRect middle = w.centralWidget()->geometry();
    for (int x = 0; x < w.width(); ++x)
        for (int y : {middle.center().y()}) {
            const QPoint p(x, y);
            if (w.SideFolds().SplitterAt(p) == area)
                return p;
        }
    for (int y = 0; y < w.height(); ++y) {
        const QPoint p(middle.center().x(), y);
        if (w.SideFolds().SplitterAt(p) == area)
            return p;
    }
    return std::nullopt;
}

TEST_F(XmlMenusWindow, SideFoldedByADoubleClickStaysFoldedAcrossARestart)
{
    // This test closes the window itself and expects the next one to find its state, so it asks
    // for ExitClose instead of the default mode.
    make(TfGlowny::ExitClose);
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->resize(1000, 700);
    window->show();
    // The layout and the mouse events need a window that is really on screen, and the splitter is
    // looked up only after the pending layout is done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    ASSERT_TRUE(window->panelKatalogow->isVisible());

    const std::optional<QPoint> left = splitterPoint(*window, Qt::LeftDockWidgetArea);
    ASSERT_TRUE(left);
    // No child widget lies at this point, so the double click has to be sent to the main window
    // itself.
    EXPECT_EQ(window->childAt(*left), nullptr) << "the splitter is the window's own";
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, *left);
    EXPECT_TRUE(window->PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    EXPECT_TRUE(window->panelKatalogow->isHidden());
    // The geometry is read only after the pending events have given the bar its place.
    QApplication::processEvents();
    QWidget* bar = window->SideFolds().Bar(Qt::LeftDockWidgetArea);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().left(), window->centralWidget()->geometry().left());
    // The documents give the bar its strip: it covers none of them.
    const QWidget* central = window->centralWidget();
    // contentsRect() is in the central widget's own coordinates, so its corner is mapped to the
    // window before it is compared with the bar. The margins outside that rectangle are the strip
    // the bar may use.
    const QRect documents(central->mapTo(window.get(), central->contentsRect().topLeft()), central->contentsRect().size());
    EXPECT_FALSE(bar->geometry().intersects(documents));

    // The bar opens it again; folded once more it stays folded in the next session.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->rect().center());
    EXPECT_FALSE(window->PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    EXPECT_TRUE(window->panelKatalogow->isVisible());
    EXPECT_FALSE(bar->isVisible());
    QApplication::processEvents();
    // The splitter is searched for again instead of reusing the first point, because the side was
    // laid out anew in between.
    const std::optional<QPoint> again = splitterPoint(*window, Qt::LeftDockWidgetArea);
    ASSERT_TRUE(again);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, *again);
    ASSERT_TRUE(window->PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    // Destroying a window sends it no close event, so it is closed first and takes the path of a
    // normal exit.
    window->close();
    window.reset();

    // The folders are still the same, and nothing here folds the side, so the folded state can
    // only come from the previous session.
    make();
    window->resize(1000, 700);
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->PanelSides().IsFolded(Qt::LeftDockWidgetArea));
    EXPECT_TRUE(window->panelKatalogow->isHidden());
    EXPECT_TRUE(window->SideFolds().Bar(Qt::LeftDockWidgetArea)->isVisible());
}

}  // namespace
