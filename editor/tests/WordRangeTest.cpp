// Words: the range around a point, selecting it, and where word-wise moves land.

#include "editor/tests/SelectRig.h"

#include <gtest/gtest.h>

TEST(WordRange, TheWordAroundAPointLooksLeftThenRight)
{
    // "foo  bar_1" on line 0, "x" on line 1 (starting at offset 12).
    SelectRig rig(QStringLiteral("foo  bar_1\r\nx"));
    struct {
        TCaretPos p;
        int start, end;
    } cases[] = {
        {{0, 0}, 0, 3},   {{2, 0}, 0, 3},   {{3, 0}, 0, 3},     // just after a word: that word
        {{4, 0}, 4, 4},                                          // between two blanks: nothing
        {{5, 0}, 5, 10},  {{10, 0}, 5, 10}, {{40, 0}, 5, 10},  // past the end: the last word
        {{0, 1}, 12, 13}, {{0, 7}, 13, 13},                      // past the last line: its end
    };
    for (const auto& c : cases) {
        int start = -1, end = -1;
        rig->WordRangeAtPos(c.p, start, end);
        EXPECT_EQ(start, c.start) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(end, c.end) << c.p.X << "," << c.p.Y;
    }
    EXPECT_EQ(rig->WordAtPos({6, 0}), QStringLiteral("bar_1"));

    // The word test is the control's own, which the event may change.
    rig->OnCheckChar = [](TSyntMemoCore*, char16_t c, bool& isWord) {
        if (c == u'_')
            isWord = false;
    };
    EXPECT_EQ(rig->WordAtPos({6, 0}), QStringLiteral("bar"));
}

TEST(WordRange, SelectWordSelectsTheWordOrStepsOverTheGap)
{
    SelectRig rig(QStringLiteral("foo  bar"));
    rig->SetCaretPos({3, 0});
    rig->SelectWord();
    EXPECT_EQ(rig->SelText(), QStringLiteral("foo"));
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{3, 0}));

    rig->SetCaretPos({4, 0});
    rig->SelectWord();
    EXPECT_FALSE(rig->HaveSelection());
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{5, 0}));

    // On an empty text there is no word: nothing is selected and the caret stays.
    SelectRig empty;
    int start = -1, end = -1;
    empty->WordRangeAtPos({0, 0}, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    empty->SelectWord();
    EXPECT_FALSE(empty->HaveSelection());
    EXPECT_EQ(empty->CaretPos(), (TCaretPos{0, 0}));
}

TEST(WordRange, WordStopsForCaretMoves)
{
    SelectRig rig(QStringLiteral("ab cd, ef\r\n  gh\r\n"));
    struct {
        TCaretPos p, prev, next;
    } cases[] = {
        {{0, 0}, {0, 0}, {3, 0}},
        {{4, 0}, {3, 0}, {7, 0}},
        {{9, 0}, {7, 0}, {2, 1}},   // at the line end: the next line, as after a blank
        {{0, 1}, {9, 0}, {2, 1}},   // at a line start: the end of the previous line
        {{4, 1}, {2, 1}, {0, 2}},
        {{0, 2}, {4, 1}, {0, 2}},   // at the end of the last line: the argument
        {{3, 9}, {0, 2}, {0, 2}},   // past the last line: the end of the last line
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rig->PrevWord(c.p), c.prev) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(rig->NextWord(c.p), c.next) << c.p.X << "," << c.p.Y;
    }
}
