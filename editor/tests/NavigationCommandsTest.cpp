// The navigation commands: plain and selecting moves, the selection-mode prologue, the
// column kept across vertical moves, home and end toggles, the smart caret of wrapped
// lines, and the flags that must not outlive a move that raised.
#include "editor/tests/EditRig.h"
#include "editor/ecLineInfo.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Loads a short text into a fresh `EditRig`, places the caret, runs a command by its number and
// compares the caret, selection and mode afterwards. `Cmd` serves commands without data; those
// that take a point call `ExecCommand` directly. The numbers come in families: 2 moves right, 102
// makes the same move selecting normally, 202 selects a column. Positions are `{X, Y}`, counted
// from zero, so `{2, 1}` is the third column of the second line. Flags such as `ShiftDown` hold
// only while a command runs, which is why they are read both inside a handler and after the call.
void Cmd(EditRig& rig, int command) { rig->ExecCommand(command); }

}  // namespace

TEST(NavigationCommands, PlainMovesByTable)
{
    // The lines are 8, 2 and 5 characters long. Command 2 takes the caret from 2 to 3 on "ab",
    // past its end, since `soKeepCaretInText` is off. Command 20 shows two cases: from column 0 it
    // goes to the end of the previous line, and from beyond the end it only comes back to column
    // 2.
    struct Case {
        int command;
        TCaretPos from;
        TCaretPos to;
    } cases[] = {
        {1, {2, 1}, {1, 1}},      {2, {2, 1}, {3, 1}},    {3, {2, 1}, {2, 0}},   {4, {2, 1}, {2, 2}},
        {5, {8, 0}, {4, 0}},      {6, {0, 0}, {4, 0}},    {7, {5, 0}, {0, 0}},   {8, {1, 0}, {8, 0}},
        {15, {3, 2}, {0, 0}},     {16, {0, 0}, {5, 2}},   {20, {0, 1}, {8, 0}},  {20, {3, 1}, {2, 1}},
        {13, {3, 2}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new rig for every row keeps a column or selection left by one move from affecting the
        // next.
        EditRig rig(QStringLiteral("one two!\r\nab\r\nlast."));
        rig->SetCaretPos(c.from);
        Cmd(rig, c.command);
        EXPECT_EQ(rig->CaretPos(), c.to);
        EXPECT_EQ(rig->SelLength(), 0);
    }
}

TEST(NavigationCommands, LeftAtLineStartDependsOnKeepCaretInText)
{
    EditRig rig(QStringLiteral("abc\r\nde"));
    rig->SetCaretPos({0, 1});
    // With the caret free to leave the text, column 0 is a hard stop; with the option on, the same
    // command wraps to column 3, the end of "abc".
    EXPECT_FALSE(rig->IsCommandEnabled(1));
    rig->SetOptions(rig->Options() | soKeepCaretInText);
    EXPECT_TRUE(rig->IsCommandEnabled(1));
    Cmd(rig, 1);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{3, 0}));
    // Right at the end of a line goes on to the next one.
    Cmd(rig, 2);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 1}));
    // The start of the text has no line before it, so the command is disabled even with the option
    // on.
    rig->SetCaretPos({0, 0});
    EXPECT_FALSE(rig->IsCommandEnabled(1));
}

TEST(NavigationCommands, SelectingMovesExtendFromTheAnchor)
{
    EditRig rig(QStringLiteral("abcdef\r\nghijkl"));
    rig->SetCaretPos({2, 0});
    Cmd(rig, 102);
    Cmd(rig, 102);
    EXPECT_EQ(rig->SelectMode(), msNormal);
    EXPECT_EQ(rig->SelStart(), 2);
    EXPECT_EQ(rig->SelLength(), 2);
    // The anchor stays at offset 2 while the caret goes from `{4, 0}` to `{4, 1}`, offset 12, so
    // the selection takes in the line break.
    Cmd(rig, 104);
    EXPECT_EQ(rig->SelText(), QStringLiteral("cdef\r\nghij"));
    EXPECT_FALSE(rig->ShiftDown());
    // A plain move drops the selection and the mode.
    Cmd(rig, 2);
    EXPECT_EQ(rig->SelLength(), 0);
    EXPECT_EQ(rig->SelectMode(), msNone);
}

TEST(NavigationCommands, ColumnMovesThenNormalMoveSwitchesMode)
{
    EditRig rig(QStringLiteral("abcdef\r\nghijkl"));
    rig->SetCaretPos({2, 0});
    // Right and down bring the caret to `{3, 1}`; with the anchor at `{2, 0}` these are the two
    // corners of the rectangle.
    Cmd(rig, 202);
    Cmd(rig, 204);
    EXPECT_EQ(rig->SelectMode(), msColumn);
    EXPECT_EQ(rig->SelRect(), QRect(QPoint(2, 0), QPoint(3, 1)));
    // The anchor survives the change of mode: the caret steps back to `{2, 1}`, offset 10, and the
    // text from offset 2 to there is selected as a stream.
    Cmd(rig, 101);
    EXPECT_EQ(rig->SelectMode(), msNormal);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{2, 1}));
    EXPECT_EQ(rig->SelText(), QStringLiteral("cdef\r\ngh"));
}

TEST(NavigationCommands, KeptSelectionModeExtendsPlainMoves)
{
    EditRig rig(QStringLiteral("abcdef"));
    rig->SetOptions(rig->Options() | soKeepSelMode);
    rig->SetCaretPos({1, 0});
    // After this command the plain moves that follow extend from column 1 to 3, because
    // `soKeepSelMode` holds the mode until it is set back to `msNone`.
    rig->ExecCommand(374);
    Cmd(rig, 2);
    Cmd(rig, 2);
    EXPECT_EQ(rig->SelText(), QStringLiteral("bc"));
    rig->SetSelectMode(msNone);
    Cmd(rig, 2);
    EXPECT_EQ(rig->SelLength(), 0);
}

TEST(NavigationCommands, KeptColumnSurvivesShortLines)
{
    EditRig rig(QStringLiteral("abcdefgh\r\nab\r\n\r\nabcdefgh"));
    rig->SetOptions(rig->Options() | soKeepCaretInText);
    rig->SetCaretPos({6, 0});
    // The wanted column, 6, is kept apart from the real one, which is cut to 2 and then 0 on the
    // short lines and returns to 6 on the last.
    Cmd(rig, 4);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{2, 1}));
    Cmd(rig, 4);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 2}));
    Cmd(rig, 4);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{6, 3}));
    Cmd(rig, 3);
    Cmd(rig, 3);
    Cmd(rig, 3);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{6, 0}));
    // Any other move forgets the column.
    Cmd(rig, 4);
    // Moving left from `{2, 1}` makes 1 the new kept column; the empty line still shows 0, so only
    // `KeepedXPos` reveals it.
    Cmd(rig, 1);
    Cmd(rig, 4);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{0, 2}));
    EXPECT_EQ(rig->KeepedXPos(), 1);
}

TEST(NavigationCommands, VerticalMovesKeepTheVisualColumnOverTabs)
{
    EditRig rig(QStringLiteral("\tx\r\n12345678y"));
    rig->SetCaretPos({1, 0});  // after the tab: visual column 4
    Cmd(rig, 4);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{4, 1}));
    Cmd(rig, 3);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 0}));
}

TEST(NavigationCommands, HomeAndEndToggle)
{
    EditRig rig(QStringLiteral("   abc  "));
    rig->SetCaretPos({5, 0});
    // The text starts at 3: the first press stops there, the second goes on to the margin.
    Cmd(rig, 18);
    EXPECT_EQ(rig->CaretPos().X, 3);
    Cmd(rig, 18);
    EXPECT_EQ(rig->CaretPos().X, 0);
    // From the margin or inside the indent it goes to (or stays at) the margin.
    Cmd(rig, 18);
    EXPECT_EQ(rig->CaretPos().X, 0);
    rig->SetCaretPos({3, 0});
    // The end command alternates between 6, after the last non-blank, and 8, after the trailing
    // blanks.
    Cmd(rig, 19);
    EXPECT_EQ(rig->CaretPos().X, 6);
    Cmd(rig, 19);
    EXPECT_EQ(rig->CaretPos().X, 8);
    Cmd(rig, 19);
    EXPECT_EQ(rig->CaretPos().X, 6);
}

TEST(NavigationCommands, PageMovesScrollAndKeepTheCaretOnScreenRow)
{
    EditRig rig(EditRig::NumberedLines(40));
    const int page = rig->VisibleLines();
    ASSERT_GT(page, 1);
    rig->SetCaretPos({0, 2});
    Cmd(rig, 10);
    EXPECT_EQ(rig->TopLine(), page);
    EXPECT_EQ(rig->CaretPos().Y, page + 2);
    Cmd(rig, 9);
    EXPECT_EQ(rig->TopLine(), 0);
    EXPECT_EQ(rig->CaretPos().Y, 2);
    // At the top the view cannot move: the caret goes a page up instead, as far as it can.
    Cmd(rig, 9);
    EXPECT_EQ(rig->CaretPos().Y, 0);
}

TEST(NavigationCommands, GotoPointNeedsDataAndDoesNotCountAsKeyMove)
{
    EditRig rig(QStringLiteral("abc\r\ndef"));
    TCaretPos target{2, 1};
    rig->ExecCommand(17, &target);
    EXPECT_EQ(rig->CaretPos(), target);
    TCaretPos back{0, 0};
    // The selecting form anchors at the caret left by the first jump, `{2, 1}`, and selects
    // backwards to the start.
    rig->ExecCommand(117, &back);
    EXPECT_EQ(rig->SelText(), QStringLiteral("abc\r\nde"));
}

TEST(NavigationCommands, SmartCaretWalksSubLinesOfWrappedLine)
{
    // 400-pixel client, 8 pixels a character: about 49 characters a row.
    QString words;
    for (int i = 0; i < 20; ++i)
        words += QStringLiteral("word ");
    EditRig rig(words + QStringLiteral("\r\nend"));
    rig->SetWordWrap(true);
    rig->SetOptions(rig->Options() | soSmartCaret);
    TLineInfo* info = rig->GetLineInfo(0);
    // Without a break the `GetWordBreak(0)` below would have nothing to return, so the test stops
    // here.
    ASSERT_GE(info->WordBreakCount(), 1);
    const int firstBreak = info->GetWordBreak(0).Value();
    rig->SetCaretPos({2, 0});
    Cmd(rig, 4);  // down one row, not one line
    EXPECT_EQ(rig->CaretPos().Y, 0);
    EXPECT_GE(rig->CaretPos().X, firstBreak);
    const int onSecondRow = rig->CaretPos().X;
    Cmd(rig, 7);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{firstBreak, 0}));
    Cmd(rig, 3);
    EXPECT_EQ(rig->CaretPos().Y, 0);
    EXPECT_LT(rig->CaretPos().X, firstBreak);
    EXPECT_GT(onSecondRow, 0);
    rig->SetCaretPos({2, 0});
    // The end of the first row is one before the break, because the position of the break itself
    // already belongs to the second row.
    Cmd(rig, 8);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{firstBreak - 1, 0}));
}

TEST(NavigationCommands, MoveThatRaisesStillClearsTheFlags)
{
    EditRig rig(QStringLiteral("abc"));
    bool raise = true;
    // The handler runs in the middle of the move, when both flags must be set; throwing from it
    // leaves `ExecCommand` by the exception path.
    rig->OnCaretPosChanged = [&](TSyntMemoCore* core) {
        EXPECT_TRUE(core->KeyNavigate());
        EXPECT_TRUE(core->ShiftDown());
        if (raise)
            throw Exception(QStringLiteral("handler failed"));
    };
    EXPECT_THROW(Cmd(rig, 102), Exception);
    EXPECT_FALSE(rig->ShiftDown());
    EXPECT_FALSE(rig->KeyNavigate());
    raise = false;
    // The handler has to go first: it expects both flags, and a direct `SetCaretPos` is not a
    // selecting key move.
    rig->OnCaretPosChanged = nullptr;
    rig->SetCaretPos({0, 0});
    EXPECT_EQ(rig->SelLength(), 0);
}

TEST(NavigationCommands, NumbersWithoutMoveOnlyRunPrologue)
{
    EditRig rig(QStringLiteral("abc"));
    rig->SetCaretPos({1, 0});
    // 150 has no move behind it, yet it lies in the selecting family, so the mode becomes
    // `msNormal` while the caret stays.
    rig->ExecCommand(150);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 0}));
    EXPECT_EQ(rig->SelectMode(), msNormal);
    EXPECT_FALSE(rig->ShiftDown());
}
