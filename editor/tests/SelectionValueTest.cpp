// The selection as a value, without an editor: what it holds, how a span from outside is
// kept inside the text, how a block is made from two corners and how a line selection
// widens to whole lines.

#include "editor/ecSelection.h"
#include "engine/ecMemoStrings.h"

#include <gtest/gtest.h>

TEST(SelectionValue, HoldsTextOnlyWhenItsModeSaysSo)
{
    // A span left over from stream mode says nothing in column mode, and the other way round.
    const QRect block = TSelection::NormalisedBlock(QRect(QPoint(2, 1), QPoint(5, 3)));
    struct {
        TSyntSelectionMode mode;
        int length;
        QRect block;
        bool expected;
    } cases[] = {
        {msNormal, 3, QRect(), true},  {msNormal, 0, block, false},           {msNone, 1, QRect(), true},
        {msLine, 0, QRect(), false},   {msColumn, 5, QRect(), false},         {msColumn, 0, block, true},
        // No column wide, though three lines high: the caret's place in column mode.
        {msColumn, 0, QRect(QPoint(4, 1), QPoint(4, 3)), false},
    };
    for (const auto& c : cases) {
        TSelection s;
        s.Mode = c.mode;
        s.Start = 4;
        s.Length = c.length;
        s.Block = c.block;
        EXPECT_EQ(s.HasText(), c.expected) << int(c.mode) << " length " << c.length;
    }
}

TEST(SelectionValue, SpanAndBlockHoldTheirStartButNotTheirEnd)
{
    TSelection span;
    span.Start = 3;
    span.Length = 2;
    EXPECT_FALSE(span.SpanContains(2));
    EXPECT_TRUE(span.SpanContains(3));
    EXPECT_TRUE(span.SpanContains(4));
    EXPECT_FALSE(span.SpanContains(5));

    // Columns 2..5 of lines 1..2; on line 2 a tab at index 0 reaches column 4, so the
    // block's columns fall on other characters there than on line 1.
    TSelection block;
    block.Mode = msColumn;
    block.Block = TSelection::NormalisedBlock(QRect(QPoint(5, 2), QPoint(2, 1)));
    int asked = 0;
    const auto toIndex = [&](int Column, int Line) {
        ++asked;
        return Line == 2 ? std::max(0, Column - 3) : Column;
    };
    struct {
        TCaretPos p;
        bool expected;
    } cases[] = {
        {{2, 1}, true},  {{4, 1}, true},  {{5, 1}, false}, {{1, 1}, false},
        {{0, 2}, true},  {{1, 2}, true},  {{2, 2}, false}, {{2, 0}, false}, {{2, 3}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(block.BlockContains(c.p, toIndex), c.expected) << c.p.X << "," << c.p.Y;
    asked = 0;
    block.BlockContains({3, 7}, toIndex);
    EXPECT_EQ(asked, 0) << "a line outside the block needs no column mapped";
}

TEST(SelectionValue, ASpanFromOutsideStaysInsideTheText)
{
    struct {
        int start, length, total;
        bool disabled;
        int expectedStart, expectedLength;
    } cases[] = {
        {5, 100, 20, false, 5, 15}, {-3, 4, 20, false, 0, 4}, {30, 5, 20, false, 20, 0},
        {3, -2, 20, false, 3, 0},   {5, 100, 20, true, 5, 0}, {0, 20, 20, false, 0, 20},
        {2, 3, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        const TSelection s = TSelection::ClampedSpan(c.start, c.length, c.total, c.disabled);
        EXPECT_EQ(s.Start, c.expectedStart) << c.start << "," << c.length << " of " << c.total;
        EXPECT_EQ(s.Length, c.expectedLength) << c.start << "," << c.length << " of " << c.total;
    }
}

TEST(SelectionValue, ABlockFromAnyTwoCornersIsTheSame)
{
    const QRect expected(QPoint(2, 1), QPoint(6, 4));
    for (const QRect& corners : {QRect(QPoint(2, 1), QPoint(6, 4)), QRect(QPoint(6, 4), QPoint(2, 1)),
                                 QRect(QPoint(6, 1), QPoint(2, 4)), QRect(QPoint(2, 4), QPoint(6, 1))})
        EXPECT_EQ(TSelection::NormalisedBlock(corners), expected) << corners.left() << "," << corners.top();
}

TEST(SelectionValue, ALineSelectionCoversWholeLines)
{
    TSyntMemoStrings lines;
    lines.SetText(QStringLiteral("abc\r\ndefg\r\nhi"));  // lines start at 0, 5 and 11
    struct {
        int start, length;
        bool greedy;
        int expectedStart, expectedLength;
    } cases[] = {
        {1, 0, false, 0, 0},  // the caret alone on line 0
        {1, 0, true, 0, 5},   // greedy: the line with its break
        {1, 5, false, 0, 5},  // from line 0 into line 1: up to the start of line 1
        {1, 5, true, 0, 11},
        {6, 7, true, 5, 8},   // the last line has no break to take
        {12, 0, false, 11, 0},
    };
    for (const auto& c : cases) {
        const TSelection s = TSelection::WidenedToLines(lines, c.start, c.length, c.greedy);
        EXPECT_EQ(s.Mode, msLine);
        EXPECT_EQ(s.Start, c.expectedStart) << c.start << "," << c.length << (c.greedy ? " greedy" : "");
        EXPECT_EQ(s.Length, c.expectedLength) << c.start << "," << c.length << (c.greedy ? " greedy" : "");
    }
}
