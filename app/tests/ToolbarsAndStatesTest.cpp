// The tool bars as the user sees them: every button's picture, tool tip and action tell the
// same thing; the HTML toolbar with the colour palette, and no empty row without an HTML or
// PHP document. Without a document no document command is offered.

#include "app/MainWindowServices.h"
#include "app/MenuImages.h"
#include "app/tests/MainMenusRig.h"
#include "platform/testing/FileBytes.h"
#include "workspace/TfPaletaKolorow.h"

#include <QHelpEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <set>

namespace {

// The main window with the shipped definition files (the HTML and LaTeX toolbars).
struct ToolbarsRig : MainMenusRig {
    // The definition files must lie in the menu folder before the base SetUp makes the main
    // window. The folder is created first because QFile::copy does not create missing folders.
    void SetUp() override
    {
        UseTemporaryFolders(dir);
        const QString menus = Folders().programFolder + QStringLiteral("data/menu/");
        QDir().mkpath(menus);
        for (const char* name : {"html.xml", "latex.xml"})
            QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/menu/") + QLatin1String(name), menus + QLatin1String(name));
        MainMenusRig::SetUp();
    }
    // Opens a file the way the program does and then refreshes the states, so that bars and
    // actions already match the new document when the caller looks at them. Gives null when the
    // file could not be opened, which callers must check before using the document.
    TfOkno* openText(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, text);
        TfOkno* okno = window->OtworzPlik(path);
        if (okno) {
            window->SetActiveDocument(okno);
            window->OdswiezStatusyGlowne();
            window->ActionList->UpdateActions();
        }
        return okno;
    }
    // The tool tip the user gets over the button of `item`.
    QString shownToolTip(QToolBar* bar, QAction* item)
    {
        // An action has no button on a bar it does not belong to; the empty result then fails the
        // caller's comparison instead of crashing.
        QWidget* button = bar->widgetForAction(item);
        if (!button)
            return {};
        // The help event is sent straight to the button, so no hover delay or real mouse position
        // is involved. The same point is given in local and in global coordinates, as Qt does for
        // a real hover.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &help);
        // Qt keeps one tool tip for the whole application, so the text is read right after the
        // event and the tip is dismissed before another button is asked.
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
    // What the button's picture shows, by the picture lists' names; empty for a picture of
    // neither list.
    static QString pictureOf(QAction* item, bool tex)
    {
        // Copies of one picture share their cache key, so this tests identity, not pixels: an icon
        // loaded separately from the same file would not be found. The first null picture marks
        // the end of the list.
        const qint64 key = item->icon().cacheKey();
        for (int i = 0; !DefinitionImage(i, tex).isNull(); ++i)
            if (DefinitionImage(i, tex).cacheKey() == key)
                return DefinitionImageName(i, tex);
        return {};
    }
    // Drops the mnemonic marks, so "&Plik" compares equal to "Plik".
    static QString plain(const QAction* a) { return QString(a->text()).remove(u'&'); }
};

// ---- the buttons ----

using ToolbarButtonsAgree = ToolbarsRig;

// Ties four things together for each button: caption, tool tip, picture and the text its click
// writes. The table is keyed by caption, and the checks in both directions make table and bar
// match exactly.
TEST_F(ToolbarButtonsAgree, EachHtmlButtonShowsTellsAndWritesTheSameElement)
{
    struct Row {
        const char* caption;
        const char* picture;
        const char* written;  // with "x" selected
    };
    // The written text is searched for, not compared whole, so a row may stop early: "<br" and the
    // img row leave open how the tag is closed.
    const Row rows[] = {
        {"Pogrubienie", "strong", "<strong>x</strong>"},
        {"Kursywa", "em", "<em>x</em>"},
        {"Akapit", "p", "<p>x</p>"},
        {"Nagłówek", "h", "<h1>x</h1>"},
        {"Odnośnik", "a", "<a href=\"\">x</a>"},
        {"Obrazek", "img", "<img src=\"\" alt=\"x\""},
        {"Lista punktowana", "ul", "<ul>\n  <li>x</li>\n</ul>"},
        {"Lista numerowana", "ol", "<ol>\n  <li>x</li>\n</ol>"},
        {"Tabela", "table", "<table>\n  <tr>\n    <td>x</td>\n  </tr>\n</table>"},
        {"Nowy wiersz", "br", "<br"},
        {"Blok", "div", "<div>x</div>"},
        {"Komentarz", "!--", "<!-- x -->"},
        {"Kod PHP", "?php", "<?php x ?>"},
    };
    // The buttons' commands run in the program.
    MainWindowServices program;
    program.SetWindow(window.get());
    // A PHP document brings up the HTML toolbar, which the test needs visible for its mouse
    // clicks.
    TfOkno* okno = openText(QStringLiteral("strona.php"), "x");
    ASSERT_NE(okno, nullptr);
    QToolBar* bar = window->toolBarHTML;
    ASSERT_FALSE(bar->isHidden());
    std::set<QString> seen;
    for (QAction* item : bar->actions()) {
        // Only items with a HelpContext are held against the table. The bar also carries the
        // palette entry, which has no row and would fail the lookup below if it were not left out
        // here.
        if (item->isSeparator() || !item->property("HelpContext").isValid())
            continue;
        const QString caption = plain(item);
        SCOPED_TRACE(qPrintable(caption));
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (caption == QString::fromUtf8(r.caption))
                row = &r;
        ASSERT_NE(row, nullptr) << "a button the table does not know";
        seen.insert(caption);
        ASSERT_TRUE(item->isVisible());
        EXPECT_EQ(shownToolTip(bar, item), caption);
        EXPECT_EQ(pictureOf(item, false), QString::fromUtf8(row->picture));

        // Each button starts from a fresh, fully selected "x", so what one button wrote cannot
        // satisfy the check of the next.
        okno->Edytor->Core()->SetText(QStringLiteral("x"));
        okno->Edytor->Core()->SelectAll();
        // The click goes to the button and not to the action's trigger(), so the way from the
        // button to its command is tested as well.
        QTest::mouseClick(bar->widgetForAction(item), Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_TRUE(okno->Edytor->Text().contains(QString::fromUtf8(row->written))) << qPrintable(okno->Edytor->Text());
    }
    // The lookup above rejects a button without a row; this count rejects a row without a button.
    // With 13 rows, 13 different captions must have been met.
    EXPECT_EQ(seen.size(), std::size(rows));
}

// Goes through every tool bar under the main window, hidden ones included, because a bar can be
// filled while no fitting document is open.
TEST_F(ToolbarButtonsAgree, EveryButtonOfEveryToolbarHasAPictureAndItsOwnToolTip)
{
    ASSERT_NE(openText(QStringLiteral("strona.php"), "x"), nullptr);
    int buttons = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        // Tells which of the two picture lists the bar's buttons use; a bar without the property
        // reads as false and takes the other list.
        const bool tex = bar->property("TeXImages").toBool();
        // Made anew for each bar: a tool tip may come back on another bar, but not twice on the
        // same one.
        std::set<QString> tips;
        for (QAction* item : bar->actions()) {
            // Separators and embedded widgets other than tool buttons have no picture or tip to
            // check.
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
            if (item->isSeparator() || !button)
                continue;
            const QString caption = plain(item);
            SCOPED_TRACE(qPrintable(bar->windowTitle() + QStringLiteral(": ") + caption));
            ++buttons;
            // A clipboard slot's button shows the slot's digit.
            if (!item->objectName().startsWith(QStringLiteral("SH")))
                EXPECT_FALSE(item->icon().isNull());
            if (item->property("HelpContext").isValid())
                EXPECT_FALSE(pictureOf(item, tex).isEmpty()) << "a picture of the definitions' lists";
            const QString tip = shownToolTip(bar, item);
            EXPECT_FALSE(tip.isEmpty());
            EXPECT_FALSE(tip.contains(QStringLiteral("^^")) || tip.startsWith(u'[')) << qPrintable(tip);
            EXPECT_TRUE(tips.insert(tip).second) << "two buttons of one bar with the tool tip " << qPrintable(tip);
        }
    }
    // Guards against an empty success: with no bars or no buttons found, the loops above would
    // check nothing and pass.
    EXPECT_GT(buttons, 30);
}

// ---- states ----

using CommandStates = ToolbarsRig;

// Collects every menu entry the user could choose and compares it with a list of permitted paths.
// The check runs one way: an offered entry missing from the list fails, while a listed entry that
// is not offered does not.
TEST_F(CommandStates, NoDocumentCommandIsOfferedWithoutADocument)
{
    window->OdswiezStatusyGlowne();
    window->ActionList->UpdateActions();
    // What the program does without any document.
    const std::set<QString> program = {
        "Plik/Nowy/Dokument", "Plik/Nowy/Z szablonu", "Plik/Otwórz", "Plik/Ustawienia drukarki", "Plik/Koniec",
        "Widok/Panel: Pomoc i wyniki", "Widok/Panel: Narzędzia", "Widok/Panel: Katalogi",
        "Widok/Paski narzędzi/Pasek narzędzi: Główny", "Widok/Paski narzędzi/Pasek narzędzi: Kompilator",
        "Widok/Paski narzędzi/Pasek narzędzi: Schowki", "Widok/Paski narzędzi/Pasek narzędzi: HTML",
        "Widok/Paski narzędzi/Pasek narzędzi: LaTeX", "Projekt/Nowy projekt", "Narzędzia/Porównywanie plików",
        "Narzędzia/Paleta kolorów", "Narzędzia/Wiersz poleceń", "Narzędzia/Kalkulator", "Opcje/Skróty klawiszowe...",
        "Opcje/Ustawienia Auto-Replace...", "Opcje/Ustawienia programu...", "Opcje/Zarządzanie pluginami",
        "Opcje/Ustawienia plików", "Pomoc/Dokumentacja PHP", "Pomoc/Dokumentacja MySQL",
        "Pomoc/Dokumentacja PostgreSQL", "Pomoc/MSDN Library", "Pomoc/Pomoc", "Pomoc/Pokaż kreator powitalny",
        "Pomoc/Pokaż okno powitalne", "Pomoc/O programie"};
    QStringList offered;
    // Builds paths such as "Plik/Nowy/Dokument" from the captions. Only entries without a submenu
    // are recorded, and a hidden or disabled submenu is not entered, since the user cannot reach
    // what is in it. It is a std::function because the lambda calls itself.
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        // Emitted by hand, as no menu really opens here: whatever a menu fills in or updates on
        // opening has to happen before its actions are read.
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled())
                continue;
            const QString at = path + plain(item);
            if (item->menu())
                walk(item->menu(), at + u'/');
            else
                offered << at;
        }
    };
    for (QAction* top : window->menuBar()->actions())
        if (top->menu())
            walk(top->menu(), plain(top) + u'/');
    // Gathers all the unexpected entries first, so one run names every one of them.
    QStringList wrong;
    for (const QString& item : offered)
        if (!program.count(item))
            wrong << item;
    EXPECT_TRUE(wrong.isEmpty()) << qPrintable(wrong.join(QStringLiteral("\n")));
    EXPECT_FALSE(window->acZapiszPlik->Enabled());
}

// Follows the bar through no document, a text document, an HTML document and none again, comparing
// the layout with the measurements taken at the start.
TEST_F(CommandStates, TheHtmlToolbarCarriesThePaletteAndLeavesNoEmptyRow)
{
    QToolBar* bar = window->toolBarHTML;
    // Finds the button by caption on each call and gives null when the bar has none, which the
    // first assertion checks.
    auto palette = [&]() -> QAction* {
        for (QAction* item : bar->actions())
            if (plain(item) == QStringLiteral("Paleta kolorów"))
                return item;
        return nullptr;
    };
    ASSERT_NE(palette(), nullptr);
    window->OdswiezStatusyGlowne();
    // Layout changes are carried out by the event loop, so it must run before any geometry is
    // read. The height and top taken next are the baseline for a window without the HTML row.
    QApplication::processEvents();
    const int height = window->height();
    const int centralTop = window->centralWidget()->geometry().top();
    EXPECT_TRUE(bar->isHidden()) << "no document";

    ASSERT_NE(openText(QStringLiteral("notatka.txt"), "x"), nullptr);
    EXPECT_TRUE(bar->isHidden()) << "a text document";

    ASSERT_NE(openText(QStringLiteral("strona.html"), "<p>x</p>"), nullptr);
    QApplication::processEvents();
    ASSERT_FALSE(bar->isHidden());
    EXPECT_TRUE(palette()->isVisible());
    EXPECT_EQ(shownToolTip(bar, palette()), QStringLiteral("Paleta kolorów"));
    EXPECT_EQ(pictureOf(palette(), false), QStringLiteral("palette"));
    EXPECT_EQ(window->height(), height) << "the window keeps its size";
    // With the window's height unchanged, a lower top of the central widget means the bar's row
    // came out of the document area.
    EXPECT_GT(window->centralWidget()->geometry().top(), centralTop) << "the row is taken from the documents";
    QTest::mouseClick(bar->widgetForAction(palette()), Qt::LeftButton);
    // The palette window is looked up among the main window's children, so this also requires the
    // click to have created it there.
    auto* shown = window->findChild<TfPaletaKolorow*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    shown->close();

    window->acZamknijWszystkieExecute();
    deleteLater();
    // The bar is hidden by this refresh, and the event loop then gives its row back, so both must
    // come before the final measurements.
    window->OdswiezStatusyGlowne();
    QApplication::processEvents();
    EXPECT_TRUE(bar->isHidden()) << "the documents closed";
    // Exact equality with the baseline: even a few pixels left over from the hidden row would
    // fail.
    EXPECT_EQ(window->centralWidget()->geometry().top(), centralTop) << "no empty row";
    EXPECT_EQ(window->height(), height);
}

}  // namespace
