// The main tool bar: the first band of the top area with its buttons and pictures, the save
// button that follows the document's changes, buttons acting on the active document, and
// the window's bars at 800 pixels, where neither buttons nor status panels run over each
// other.

#include "app/StatusPanel.h"
#include "app/ToolIcons.h"
#include "app/tests/MainMenusRig.h"

#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using MainToolbar = MainMenusRig;

// Reduces an action to text so that the order of a band can be compared as a list. A separator
// gives a bar, a named action its own name, an unnamed one its parent's name, and one with neither
// an empty string.
QString NameOf(QAction* a)
{
    if (a->isSeparator())
        return QStringLiteral("|");
    // An action's item carries the action's name on its owner.
    return a->objectName().isEmpty() && a->parent() ? a->parent()->objectName() : a->objectName();
}

}  // namespace

TEST_F(MainToolbar, HomeBandComesFirstWithItsButtonsAndPictures)
{
    QStringList buttons;
    for (QAction* a : window->toolBarHome->actions())
        buttons << NameOf(a);
    // The comparison is exact, separators included, so adding, moving or regrouping a button fails
    // here until the list is changed with the band.
    EXPECT_EQ(buttons, (QStringList{"acNowyDokument", "acOtworzPlik", "toolZapisz", "|", "ecCut", "ecCopy", "ecPaste",
                                    "|", "ecUndo", "ecRedo", "|", "ecSearch", "ecPrint", "|",
                                   "acZwinWszystkie", "acRozwinWszystkie"}));
    EXPECT_EQ(window->toolBarArea(window->toolBarHome), Qt::TopToolBarArea);
    EXPECT_EQ(window->toolBarArea(window->toolBarSchowki), Qt::TopToolBarArea);
    // The same top edge and a smaller left edge together mean one row with the home band in front
    // of the slots' band.
    EXPECT_LT(window->toolBarHome->geometry().left(), window->toolBarSchowki->geometry().left()) << "band 0";
    EXPECT_EQ(window->toolBarHome->geometry().top(), window->toolBarSchowki->geometry().top());

    auto* open = qobject_cast<QToolButton*>(window->toolBarHome->widgetForAction(window->acOtworzPlik->Action()));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->menu(), window->popupOstatnio) << "the recent files on its arrow";
    // In this mode the button is split: its face triggers the action and only the arrow opens the
    // menu.
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);

    // Each picture is drawn, fills its 16 pixels without being a blot, and differs from the
    // others; the buttons show them at that size.
    QList<QImage> pictures;
    for (const QString& name : ToolIconNames()) {
        // One common format lets the alpha be read per pixel and keeps the comparison of pictures
        // below about their pixels, not about how they are stored.
        const QImage image = ToolIcon(name).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(16, 16)) << qPrintable(name);
        // Counts the pixels that are not fully transparent. Of 16 x 16 = 256, from 31 to 255 must
        // be painted: fewer is close to an empty picture, and 256 is a filled square.
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 30) << qPrintable(name);
        EXPECT_LT(painted, 256) << qPrintable(name);
        // Looks before the picture is added to the list; afterwards it would find itself.
        EXPECT_FALSE(pictures.contains(image)) << qPrintable(name);
        pictures << image;
    }
    EXPECT_EQ(window->toolBarHome->iconSize(), QSize(16, 16));
    for (QAction* a : window->toolBarHome->actions())
        EXPECT_TRUE(a->isSeparator() || !a->icon().isNull()) << qPrintable(NameOf(a));
}

// Takes one document through the states the save button must tell apart: none open, unchanged,
// changed and saved. The same document then serves for copy, paste and undo through the band's
// buttons.
TEST_F(MainToolbar, SaveFollowsTheDocumentsChangesAndButtonsActOnIt)
{
    update();
    EXPECT_FALSE(window->toolZapisz->isEnabled()) << "no document";
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    update();
    EXPECT_FALSE(window->toolZapisz->isEnabled()) << "nothing changed";
    TSyntMemoCore* core = okno->Edytor->Core();
    core->SetCaretStrPos(0);
    // The new line goes in at the very start, so the beginning of the saved file is enough to show
    // that the edit was written.
    core->InsertText(QStringLiteral("<?php // nowe ?>\n"));
    update();
    ASSERT_TRUE(window->toolZapisz->isEnabled());
    window->toolZapisz->trigger();
    update();
    EXPECT_FALSE(window->toolZapisz->isEnabled()) << "saved";
    // Reads the file from disk, because a button that merely turned grey would not prove that
    // anything was saved.
    QFile saved(okno->FileName());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("<?php // nowe ?>")) << "the button saved the document";

    // The editing buttons are the menus' actions: the same states, the same work.
    auto button = [&](const char* name) {
        // Null when the band has no tool button for that action, so a name passed here must be one
        // the band shows.
        return qobject_cast<QToolButton*>(window->toolBarHome->widgetForAction(action(name)->Action()));
    };
    // The opening tag and its blank take positions 0 to 5, so five characters from position 6 are
    // "// no".
    core->SetSelection(6, 5, false);
    update();
    ASSERT_TRUE(button("ecCopy")->isEnabled());
    QTest::mouseClick(button("ecCopy"), Qt::LeftButton);
    // Pasting over the selection would leave the text as it was and prove nothing. At position 0
    // the copied "// no" lands in front of the tag, where it can be seen.
    core->SetCaretStrPos(0);
    update();
    ASSERT_TRUE(button("ecPaste")->isEnabled()) << "something to paste now";
    QTest::mouseClick(button("ecPaste"), Qt::LeftButton);
    EXPECT_TRUE(core->Text().startsWith(QStringLiteral("// no<?php"))) << qPrintable(core->Text().left(20));
    update();
    // One undo takes back the paste alone; the line inserted earlier stays, so the text starts
    // with the tag again.
    QTest::mouseClick(button("ecUndo"), Qt::LeftButton);
    EXPECT_TRUE(core->Text().startsWith(QStringLiteral("<?php // nowe"))) << qPrintable(core->Text().left(20));
    // Focus may sit on a child of the editor, so both cases count. The buttons were pressed with
    // real clicks because triggering an action would not show whether a button takes the focus.
    EXPECT_TRUE(okno->Edytor->hasFocus() || okno->Edytor->isAncestorOf(QApplication::focusWidget()))
        << "the editor keeps the keyboard";
}

TEST_F(MainToolbar, BarsAt800PxKeepTheirTextsApart)
{
    TfOkno* okno = openPhp(QStringLiteral("bardzo_długa_nazwa_dokumentu_z_zamówieniami_sklepu.php"));
    ASSERT_TRUE(okno);
    okno->Edytor->Core()->SetSelection(6, 8, false);
    window->AktualizujPasekStatusu(okno, true);
    window->resize(800, 600);
    settle();
    // A window whose contents need more room would stay wider than asked, and the checks below
    // would then say nothing about 800 pixels.
    ASSERT_EQ(window->width(), 800);

    QList<QRect> panels;
    bool anyCut = false;
    for (QLabel* label : window->StatusPanels) {
        auto* panel = qobject_cast<StatusPanel*>(label);
        ASSERT_NE(panel, nullptr);
        if (panel->isHidden() || panel->width() == 0)
            continue;
        // Rectangles are comparable only in one coordinate system, so each panel is mapped into
        // the window's.
        const QRect at(panel->mapTo(window.get(), QPoint(0, 0)), panel->size());
        EXPECT_LE(at.right(), window->width()) << qPrintable(panel->objectName()) << " inside the window";
        for (const QRect& before : panels)
            EXPECT_FALSE(at.intersects(before)) << qPrintable(panel->objectName());
        panels << at;
        const QString shown = panel->ShownText();
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width())
            << qPrintable(panel->objectName() + u' ' + shown);
        // The panel keeps its whole text and draws a shortened one when room is lacking, so a
        // difference between the two means it was cut.
        if (shown != panel->text()) {
            anyCut = true;
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "cut with an ellipsis";
            // Pointing at a cut panel shows the whole text.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), panel->mapToGlobal(QPoint(2, 2)));
            // Sent straight to the panel, so the test need not wait for the pointer to rest there.
            QApplication::sendEvent(panel, &help);
            // The tip may hold markup, so it is turned back into plain text before it is compared.
            EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), panel->text())
                << qPrintable(panel->objectName());
            QToolTip::hideText();
        }
    }
    // Panels that are hidden or have no width were skipped above, so one that vanishes at this
    // width is noticed by this count.
    EXPECT_EQ(panels.size(), 10);
    EXPECT_TRUE(anyCut) << "the long name is cut somewhere at this width";
    EXPECT_GT(window->StatusPanels[TfGlowny::PanelMessage]->width(), 60) << "the message keeps room to be read";

    // The tool bars share their row without covering each other's buttons.
    QList<QRect> buttons;
    // The list spans both bars, so a button is compared with those of the other bar too. Buttons
    // that a narrow bar moves into its extension are not visible and are left out.
    for (QToolBar* bar : {window->toolBarHome, window->toolBarSchowki})
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a); w && w->isVisible()) {
                const QRect at(w->mapTo(window.get(), QPoint(0, 0)), w->size());
                for (const QRect& before : buttons)
                    EXPECT_FALSE(at.intersects(before)) << qPrintable(NameOf(a));
                buttons << at;
            }
}
