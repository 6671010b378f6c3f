// The stream selection, the column block and the line mode: bounds, notices, repaints,
// the selected text and the mode changes.

#include "editor/tests/SelectRig.h"

#include <gtest/gtest.h>

namespace {

// The line break counts as two characters, at offsets 10 and 11, so k stands at offset 12 and a
// start past the second line's last letter is cut to 20.
const QString Twenty = QStringLiteral("abcdefghij\r\nklmnopqr");  // 20 characters

}  // namespace

// The start is brought into 0..20 first, then the length is cut to what is left behind it: 5 with
// 100 gives 15. A negative start becomes 0 without shortening the length, so -3 with 4 still
// selects four characters. With soDisableSelection the start still moves but the length is 0.
TEST(SelectionRange, StartAndLengthStayInsideTheText)
{
    struct {
        int start, length;
        bool disabled;
        int expectedStart, expectedLength;
    } cases[] = {
        {5, 100, false, 5, 15},  {-3, 4, false, 0, 4},  {30, 5, false, 20, 0},
        {3, -2, false, 3, 0},    {5, 100, true, 5, 0},  {0, 20, false, 0, 20},
    };
    for (const auto& c : cases) {
        SelectRig rig(Twenty);
        if (c.disabled)
            rig->SetOptions(rig->Options() | soDisableSelection);
        rig->SetSelectionRange(c.start, c.length, true);
        EXPECT_EQ(rig->SelStart(), c.expectedStart) << c.start << "," << c.length;
        EXPECT_EQ(rig->SelLength(), c.expectedLength) << c.start << "," << c.length;
        EXPECT_EQ(rig->SelText(), Twenty.mid(c.expectedStart, c.expectedLength));
    }
}

TEST(SelectionRange, NoticesAndRepaintsOnlyForAChange)
{
    SelectRig rig(Twenty);
    int notices = 0;
    rig->OnSelectionChanged = [&](TSyntMemoCore*) { ++notices; };
    rig->SetSelectionRange(2, 0, true);  // only the start moves: nothing to repaint
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(rig.Invalidations(), 0);
    rig->SetSelectionRange(2, 3, true);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(rig.Invalidations(), 1);
    // Setting the range it already has is no change, so the handler stays silent.
    rig->SetSelectionRange(2, 3, true);
    EXPECT_EQ(notices, 2);
    // The last argument asks for the repaint. With false the longer range is taken but the count
    // of Invalidate calls stays at 1.
    rig->SetSelectionRange(2, 4, false);
    EXPECT_EQ(rig.Invalidations(), 1);
}

TEST(SelectionRange, SetSelectionPutsTheCaretAtTheEndAndTheAnchorAtTheStart)
{
    SelectRig rig(Twenty);
    // The caret goes to 13 + 4 = 17, while the anchor for further dragging stays at 13.
    rig->SetSelection(13, 4, false);
    EXPECT_EQ(rig->CaretStrPos(), 17);
    EXPECT_EQ(rig->DragPos(), 13);
    EXPECT_EQ(rig->SelStart(), 13);
    EXPECT_EQ(rig->SelLength(), 4);
    // With true as the last argument the selection changes and the caret stays at 17.
    rig->SetSelection(1, 2, true);
    EXPECT_EQ(rig->CaretStrPos(), 17);
    EXPECT_EQ(rig->SelText(), QStringLiteral("bc"));
    // Moving the start keeps the length of 2, so the selection slides from "bc" to "ef".
    rig->SetSelStart(4);
    EXPECT_EQ(rig->SelText(), QStringLiteral("ef"));
    rig->SetSelLength(3);
    EXPECT_EQ(rig->SelText(), QStringLiteral("efg"));
    // A new length takes the caret along to the end of the selection, 4 + 3.
    EXPECT_EQ(rig->CaretStrPos(), 7);
}

TEST(SelectionRange, ColumnBlocksSelectCellsAndCopyEveryRowWithABreak)
{
    SelectRig rig(QStringLiteral("abcdef\r\nab\r\na\tbcdef"));
    rig->SetSelRect(QRect(QPoint(5, 0), QPoint(3, 2)));  // Left 5, Right 3: exchanged
    EXPECT_EQ(rig->SelectMode(), msColumn);
    EXPECT_EQ(rig->SelRect().left(), 3);
    EXPECT_EQ(rig->SelRect().right(), 5);
    EXPECT_TRUE(rig->HaveSelection());
    // The tab of the last row covers columns 1..3, so that row starts inside the tab.
    EXPECT_EQ(rig->SelText(), QStringLiteral("de\r\n\r\n\tb\r\n"));

    EXPECT_TRUE(rig->PosInSelection(TCaretPos{3, 0}));
    EXPECT_TRUE(rig->PosInSelection(TCaretPos{4, 0}));
    // The right column is not part of the block, but the bottom row is: column 5 is outside, and
    // row 3 is the first one below.
    EXPECT_FALSE(rig->PosInSelection(TCaretPos{5, 0}));
    EXPECT_FALSE(rig->PosInSelection(TCaretPos{3, 3}));
    EXPECT_TRUE(rig->PosInSelection(3));   // offset 3 = (3, 0)
    EXPECT_FALSE(rig->PosInSelection(2));

    // A block one row high is a selection like any other.
    rig->SetSelRect(QRect(QPoint(1, 1), QPoint(2, 1)));
    int notices = 0;
    rig->OnSelectionChanged = [&](TSyntMemoCore*) { ++notices; };
    // Cleared after the block is set, so that the counts below belong to ResetSelection alone.
    rig.host.calls.clear();
    rig->ResetSelection();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(rig.Invalidations(), 1);
    EXPECT_FALSE(rig->HaveSelection());
}

TEST(SelectionRange, StreamPositionsAndWholeLines)
{
    SelectRig rig(QStringLiteral("one\r\ntwo\r\nthree"));
    // The lines start at offsets 0, 5 and 10. The range covers offsets 2 to 5, that is "e", the
    // break and the "t" at (0, 1), and ends before offset 6.
    rig->SetSelectionRange(2, 4, true);
    EXPECT_FALSE(rig->PosInSelection(1));
    EXPECT_TRUE(rig->PosInSelection(2));
    EXPECT_TRUE(rig->PosInSelection(5));
    EXPECT_FALSE(rig->PosInSelection(6));
    EXPECT_TRUE(rig->PosInSelection(TCaretPos{0, 1}));

    rig->SelectLine(1);
    EXPECT_EQ(rig->SelText(), QStringLiteral("two\r\n"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 1}));
    rig->SelectLines(1, 99);  // the end is cut to the last line
    EXPECT_EQ(rig->SelText(), QStringLiteral("two\r\nthree"));
    rig->SelectLines(0, -1);  // a negative end does nothing
    EXPECT_EQ(rig->SelText(), QStringLiteral("two\r\nthree"));

    rig->SetCaretPos({2, 2});
    rig->SelectAll();
    EXPECT_EQ(rig->SelLength(), rig->TextLength());
    // Selecting everything leaves the caret where it was, unlike SelectLine, which puts it at the
    // start of the line.
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{2, 2}));
}

TEST(SelectionRange, ModeChangesRefuseColumnsWithoutTheOptionAndWidenLines)
{
    SelectRig rig(QStringLiteral("one\r\ntwo\r\nthree"));
    int notices = 0;
    rig->OnSelectionChanged = [&](TSyntMemoCore*) { ++notices; };

    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soEnableBlockSel));
    rig->SetSelectMode(msColumn);
    // Without soEnableBlockSel a block set directly is refused just like the mode, and neither
    // attempt sends a notice.
    rig->SetSelRect(QRect(0, 0, 2, 2));
    EXPECT_EQ(rig->SelectMode(), msNone);
    EXPECT_EQ(notices, 0);

    rig->SetOptions(rig->Options() | soEnableBlockSel | soGreedySelect);
    rig->SetCaretPos({2, 1});
    rig->SetSelectionRange(1, 3, false);
    // Only the mode change is to be counted, not the range set before it.
    notices = 0;
    rig->SetSelectMode(msColumn);
    EXPECT_EQ(rig->SelLength(), 0);
    EXPECT_EQ(rig->SelRect(), QRect(QPoint(2, 1), QPoint(3, 1)));  // one column at the caret
    EXPECT_EQ(notices, 1);
    // Dropping block selection from the options leaves column mode.
    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soEnableBlockSel));
    EXPECT_EQ(rig->SelectMode(), msNone);

    rig->SetSelectMode(msLine);  // greedy: the caret's whole line
    EXPECT_EQ(rig->SelText(), QStringLiteral("two\r\n"));
    rig->SetSelectMode(msNone);
    rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soGreedySelect));
    rig->SetSelectMode(msLine);  // otherwise an empty selection at the line start
    EXPECT_EQ(rig->SelStart(), 5);
    EXPECT_EQ(rig->SelLength(), 0);
}
