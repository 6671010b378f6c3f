// The character picker over an editor on the offscreen platform, and the tool hint every
// popup owns.

#include "editing/popups/ecSelCharPopup.h"
#include "editing/popups/ecToolHint.h"
#include "editing/tests/PopupTestSupport.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Exception.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Drives a character picker attached to a live editor and checks both what the popup shows and
// what reaches the editor's text. The fixture joins one editor and one picker, with the caret at
// position 3, which is where the tests expect an inserted character to land. A typical test opens
// the popup with Execute, moves the cell by code, key or mouse, closes it, then reads the text and
// caret back from the memo's core. The later tests use the popup's tool hint, whose visibility and
// place depend on its text, its active flag and the open popup.
struct CharPicker : ::testing::Test {
    ShownEditor editor;
    // Declared after the editor, so it is destroyed first, while the memo it was attached to still
    // exists.
    TecSelCharPopup picker;

    CharPicker()
    {
        picker.SetSyntMemo(editor.memo);
        editor.memo->Core()->SetCaretStrPos(3);
    }
    TSyntMemoCore* Core() const { return editor.memo->Core(); }
    // Keys go to the memo and not to the popup, because the editor keeps the focus while the
    // picker is open.
    void Key(int key) { QTest::keyClick(editor.memo, Qt::Key(key)); }
    // Needed before reading the hint after a cell change or a resize, as its update is expected
    // once pending events have run.
    void Settle() { QCoreApplication::processEvents(); }
};

TEST_F(CharPicker, OpensOnlyWhereTextMayBeTyped)
{
    // Starts as true, so the read-only case passes only if BeforeExecute itself writes false.
    bool handled = true;
    editor.memo->SetReadOnly(true);
    picker.BeforeExecute(703, nullptr, handled);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(picker.Visible());
    editor.memo->SetReadOnly(false);
    picker.BeforeExecute(703, nullptr, handled);
    EXPECT_TRUE(handled);
    ASSERT_TRUE(picker.Visible());
    EXPECT_TRUE(editor.EditorHasFocus());
    EXPECT_EQ(picker.CommandID(), 703);
    // 16 cells of 16 by 18 pixels with 1-pixel lines between them.
    EXPECT_EQ(picker.CalcPopupSize(0), QSize(271, 303));
    // The viewport must equal the computed size, which leaves no room for scroll bars: 16 * 16 +
    // 15 lines = 271 wide, 16 * 18 + 15 = 303 high.
    EXPECT_EQ(picker.Grid()->viewport()->size(), QSize(271, 303));
}

TEST_F(CharPicker, SelCharTakesTheLowByteOfItsCode)
{
    // The row is the high half of the low byte and the column its low half. For 0x0141 the low
    // byte is 0x41, so the row is 4 and the column 1, the same cell as 'A'.
    struct Case {
        char16_t ch;
        int col, row;
    } cases[] = {
        {u'A', 1, 4},
        {u'\n', 10, 0},
        {0x00ff, 15, 15},
        {0x0141, 1, 4},  // Ł: code 0x141
        {0xffff, 15, 15},
    };
    for (const Case& c : cases) {
        picker.SetSelChar(QChar(c.ch));
        EXPECT_EQ(picker.Grid()->Col(), c.col) << int(c.ch);
        EXPECT_EQ(picker.Grid()->Row(), c.row) << int(c.ch);
        EXPECT_EQ(picker.SelCode(), (c.ch & 0xff)) << int(c.ch);
    }
}

TEST_F(CharPicker, KeysMoveTheCellAndEnterInsertsItsCharacter)
{
    ASSERT_TRUE(picker.Execute());
    // SetCell takes the column first: column 1, row 4 is 4 * 16 + 1 = 65, the code of 'A'.
    picker.Grid()->SetCell(1, 4);
    EXPECT_EQ(picker.SelCode(), 65);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    // Right and Down lead to column 2, row 5, which is code 82. Up and Left then undo both steps,
    // so Return inserts code 65 again.
    EXPECT_EQ(picker.SelCode(), 16 * 5 + 2);
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    EXPECT_TRUE(editor.recorder.keys.empty());
    Key(Qt::Key_Return);
    EXPECT_FALSE(picker.Visible());
    // The 'A' lands at index 3, between "zaż" and "ó", and the caret moves behind it.
    EXPECT_EQ(Core()->Text().left(5), QStringLiteral("zażAó"));
    EXPECT_EQ(Core()->CaretStrPos(), 4);
    // Space accepts too; Esc closes without typing.
    ASSERT_TRUE(picker.Execute());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(picker.Visible());
    ASSERT_TRUE(picker.Execute());
    Key(Qt::Key_Space);
    // No cell is chosen again after the first insertion, so the picker has to keep 'A' across
    // closing and reopening. Two letters and not three also prove that Escape typed nothing.
    EXPECT_EQ(Core()->Text().left(6), QStringLiteral("zażAAó"));
    EXPECT_TRUE(editor.recorder.keys.empty());
}

TEST_F(CharPicker, CellsShowAndInsertTheCharactersOfTheEditorsSet)
{
    editor.memo->SetCharset(TFontCharset(238));  // Central European: code page 1250
    ASSERT_TRUE(picker.Execute());
    struct Case {
        int code;
        QChar shown;
    } cases[] = {{0x41, u'A'}, {0xb9, QChar(0x0105)}, {0xa3, QChar(0x0141)}, {0xea, QChar(0x0119)}};
    for (const Case& c : cases) {
        EXPECT_EQ(picker.Grid()->CharOfCode(c.code), c.shown) << c.code;
        // The model must give the same character as CharOfCode. Code 0xb9 is 185, so it sits in
        // row 11, column 9.
        EXPECT_EQ(picker.Grid()->model()->index(c.code / 16, c.code % 16).data().toString(), QString(c.shown));
    }
    // Picks the cell by the low byte of the given character, 0xb9; under this charset that cell
    // holds U+0105, and that is what must be typed.
    picker.SetSelChar(QChar(0xb9));
    picker.CloseUp(true);
    // The letter shown in the cell is the one typed, not the code's Latin-1 namesake.
    EXPECT_EQ(Core()->Text().mid(3, 1), QString(QChar(0x0105)));
}

TEST_F(CharPicker, TheCharacterReplacesTheSelectionAndUndoes)
{
    const QString before = Core()->Text();
    Core()->SetSelection(0, 6, false);  // "zażółć"
    ASSERT_TRUE(picker.Execute());
    picker.SetSelChar(u'#');
    picker.CloseUp(true);
    // All six selected letters give way to a single '#', so the caret ends at 1.
    EXPECT_EQ(Core()->Text(), QStringLiteral("#") + before.mid(6));
    EXPECT_EQ(Core()->CaretStrPos(), 1);
    ASSERT_TRUE(Core()->CanUndo());
    // One undo step has to bring back the removed selection as well as take out the typed
    // character.
    Core()->Undo();
    EXPECT_EQ(Core()->Text(), before);
}

TEST_F(CharPicker, TheCodeHintFollowsTheCurrentCell)
{
    ASSERT_TRUE(picker.Execute());
    struct Case {
        int code;
        // Two upper-case hex digits, padded with a zero: code 10 reads $0A.
        const char* hint;
    } cases[] = {{10, "Char code: $0A"}, {65, "Char code: $41"}, {255, "Char code: $FF"}};
    for (const Case& c : cases) {
        picker.SetSelChar(QChar(c.code));
        Settle();
        EXPECT_EQ(picker.ToolHint()->Text(), QString::fromLatin1(c.hint));
        EXPECT_TRUE(picker.ToolHint()->isVisible());
    }
    picker.CloseUp(false);
    EXPECT_FALSE(picker.ToolHint()->isVisible());
    picker.SetShowCodeHint(false);
    // Clears the text left by the last cell. Otherwise the old "$FF" would still be there, and an
    // unchanged hint could not be told from a freshly written one.
    picker.ToolHint()->SetText(QString());
    ASSERT_TRUE(picker.Execute());
    picker.SetSelChar(u'B');
    Settle();
    EXPECT_TRUE(picker.ToolHint()->Text().isEmpty());
    EXPECT_FALSE(picker.ToolHint()->isVisible());
}

TEST_F(CharPicker, MouseHoverSelectsAndReleaseChoosesOrCancels)
{
    int refused = 0;
    // The handler vetoes the top left cell alone and counts its refusals, so a refused hover can
    // be told from one that never asked.
    picker.OnCanSelect = [&](QObject*, int col, int row, bool& can) {
        can = !(col == 0 && row == 0);
        refused += can ? 0 : 1;
    };
    picker.SetSelChar(u'A');
    ASSERT_TRUE(picker.Execute());
    QWidget* cells = picker.Grid()->viewport();
    auto cellCenter = [&](int col, int row) {
        // The model index takes the row first, while the grid's own calls and this helper take the
        // column first. The rectangle is in viewport coordinates, as the mouse events need.
        return picker.Grid()->visualRect(picker.Grid()->model()->index(row, col)).center();
    };
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        // A move carries no pressed button, so the hover has to work without dragging.
        QMouseEvent e(type, at, cells->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button,
                      Qt::NoModifier);
        QApplication::sendEvent(cells, &e);
    };
    const int length = Core()->TextLength();
    send(QEvent::MouseMove, cellCenter(2, 4), Qt::NoButton);
    EXPECT_EQ(picker.SelCode(), 66);
    send(QEvent::MouseMove, cellCenter(0, 0), Qt::NoButton);
    EXPECT_EQ(picker.SelCode(), 66);  // the handler refused it
    EXPECT_EQ(refused, 1);
    // Releasing outside the cells closes the popup as a cancel: the text keeps its length although
    // cell 66 was still selected.
    send(QEvent::MouseButtonRelease, QPoint(-20, -20), Qt::LeftButton);
    EXPECT_FALSE(picker.Visible());
    EXPECT_EQ(Core()->TextLength(), length);
    ASSERT_TRUE(picker.Execute());
    send(QEvent::MouseButtonRelease, cellCenter(2, 4), Qt::LeftButton);
    EXPECT_FALSE(picker.Visible());
    // The cancelled round left the caret at 3, so the 'B' of column 2, row 4 (4 * 16 + 2 = 66)
    // appears at index 3.
    EXPECT_EQ(Core()->Text().mid(3, 1), QStringLiteral("B"));
}

// ---- tool hint ---------------------------------------------------------------------------

TEST(ToolHint, OnlyAPopupMayOwnIt)
{
    QObject plain;
    QWidget widget;
    // Covers no owner, a bare object and a widget that is not a popup. The casts give the list one
    // element type.
    for (QObject* owner : {static_cast<QObject*>(nullptr), &plain, static_cast<QObject*>(&widget)}) {
        try {
            TecToolHint hint(owner);
            // Reached only if the constructor did not throw, so each of the three owners must be
            // refused.
            ADD_FAILURE();
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Owner of TecToolHint must be of type TPopupControl"));
        }
    }
    // A popup creates its own hint, already owned, named and set up with the defaults checked
    // below.
    TPopupControl popup;
    EXPECT_EQ(popup.ToolHint()->OwnerPopup(), &popup);
    EXPECT_EQ(popup.ToolHint()->objectName(), QStringLiteral("Hint"));
    EXPECT_EQ(popup.ToolHint()->LayoutSide(), lsRight);
    EXPECT_EQ(popup.ToolHint()->MinMaxWidth(), 150);
}

TEST_F(CharPicker, ToolHintShowsOnlyWithATextAnOpenPopupAndWhenActive)
{
    TecToolHint* hint = picker.ToolHint();
    // Text given while the popup is closed must not bring the hint up by itself.
    hint->SetText(QStringLiteral("no popup yet"));
    EXPECT_FALSE(hint->isVisible());
    ASSERT_TRUE(picker.Execute());
    Settle();
    ASSERT_TRUE(hint->isVisible());
    // Beside the popup's right edge, as high as the text wants.
    EXPECT_EQ(hint->geometry().left(), picker.Container()->geometry().right() + 1);
    EXPECT_EQ(hint->geometry().height(), hint->CalcHintSize(1000).height());
    // A resized popup takes its hint along once the resize is through.
    picker.Container()->resize(picker.Container()->width() + 30, picker.Container()->height());
    Settle();
    EXPECT_EQ(hint->geometry().left(), picker.Container()->geometry().right() + 1);
    hint->SetText(QString());
    EXPECT_FALSE(hint->isVisible());
    hint->SetText(QStringLiteral("again"));
    EXPECT_TRUE(hint->isVisible());
    hint->SetActive(false);
    EXPECT_FALSE(hint->isVisible());
    // A new text must not reopen an inactive hint, although the same call does so while the hint
    // is active.
    hint->SetText(QStringLiteral("inactive"));
    EXPECT_FALSE(hint->isVisible());
    hint->SetActive(true);
    hint->SetFormatted(true);
    // The text is set again after activation, so the check covers a formatted text arriving at an
    // active hint with an open popup.
    hint->SetText(QStringLiteral("\\s0\\one\ntwo"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_GT(hint->height(), QFontMetrics(hint->font()).height() * 2);
    // Grabbing renders the widget, so the formatted text also goes through painting.
    EXPECT_FALSE(hint->grab().isNull());
}

TEST_F(CharPicker, ToolHintMovesLeftOfThePopupAtTheScreensRightEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Puts the window's last column on the screen's last one. With a screen from 0 to 799 and a
    // window 300 wide, the left edge goes to 799 - 300 + 1 = 500.
    editor.window->move(screen.right() - editor.window->width() + 1, screen.top() + 100);
    Settle();
    // The caret at the right end of the editor's window.
    Core()->SetText(QString(60, u'x'));
    Core()->SetCaretStrPos(45);
    ASSERT_TRUE(picker.Execute());
    picker.SetSelChar(u'A');
    Settle();
    TecToolHint* hint = picker.ToolHint();
    ASSERT_TRUE(hint->isVisible());
    const QRect popup = picker.Container()->geometry();
    // With no room on the right, the hint's last column lies just before the popup's first, the
    // mirror image of the usual placement.
    EXPECT_EQ(hint->geometry().right() + 1, popup.left());
    // Asked for the left side it stays there.
    hint->SetLayoutSide(lsLeft);
    // Read without settling first, so the position has to be right as soon as the side is changed.
    EXPECT_EQ(hint->geometry().right() + 1, popup.left());
}

}  // namespace
