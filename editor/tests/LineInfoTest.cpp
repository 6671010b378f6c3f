// The layout record of one line: sub-lines from word breaks, sizes per sub-line, and the
// sub-line a position lies on.

#include "editor/ecLineInfo.h"

#include <limits>

TEST(LineInfo, ALineWithoutBreaksIsOneSubLine)
{
    TLineInfo info;
    EXPECT_EQ(info.LineCount(), 1);
    // With no break list at all, any index reads as -1. Once there are breaks, an index outside
    // them reads as the maximum instead, as the next test shows.
    EXPECT_EQ(info.GetWordBreak(0), LinePos(-1));
    EXPECT_EQ(info.GetWordBreak(5), LinePos(-1));
    for (int pos : {-3, 0, 7, std::numeric_limits<int>::max()})
        EXPECT_EQ(info.SubLineForPos(LinePos(pos)), 0) << pos;
    EXPECT_EQ(info.Height(), 0);
    EXPECT_EQ(info.Width(), 0);
}

TEST(LineInfo, APositionAtABreakBelongsToTheSubLineStartingThere)
{
    TLineInfo info;
    info.AddWordBreak(LinePos(10));
    info.AddWordBreak(LinePos(20));
    EXPECT_EQ(info.LineCount(), 3);
    const std::pair<int, int> table[] = {{-1, 0}, {0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {25, 2},
                                         {std::numeric_limits<int>::max(), 2}};
    // The sub-line number equals the count of breaks at or before the position: 9 has none, 10 has
    // one, 20 and everything beyond have two. Negative positions fall on the first.
    for (const auto& [pos, subLine] : table)
        EXPECT_EQ(info.SubLineForPos(LinePos(pos)), subLine) << pos;
    EXPECT_EQ(info.GetWordBreak(1), LinePos(20));
    EXPECT_EQ(info.GetWordBreak(2), LinePos::Max());
    EXPECT_EQ(info.GetWordBreak(-1), LinePos::Max());
}

TEST(LineInfo, SetWordBreakReplacesOrAppendsAndRefusesAnythingElse)
{
    TLineInfo info;
    // The refusal must leave the record untouched, so there is still one sub-line afterwards.
    EXPECT_THROW(info.SetWordBreak(1, LinePos(5)), EListError);  // no list: only index 0
    EXPECT_EQ(info.LineCount(), 1);
    info.SetWordBreak(0, LinePos(5));
    // Index 1 equals the number of breaks so far, so this appends; the next call finds index 0
    // taken and replaces 5 with 4.
    info.SetWordBreak(1, LinePos(9));
    info.SetWordBreak(0, LinePos(4));
    // With two breaks stored, 0 and 1 replace and 2 would append. 3 and 7 would leave a gap.
    for (int bad : {3, 7, -1}) {
        try {
            info.SetWordBreak(bad, LinePos(100));
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid wordbreak setting"));
        }
    }
    EXPECT_EQ(info.LineCount(), 3);
    EXPECT_EQ(info.GetWordBreak(0), LinePos(4));
    EXPECT_EQ(info.GetWordBreak(1), LinePos(9));
}

TEST(LineInfo, SizesGrowWithZerosAndSumOrMaximise)
{
    TLineInfo info;
    // Setting entry 3 first fills 0 to 2 with zeros. Reading outside the list gives 0 and does not
    // grow it.
    info.SetHeights(3, 16);
    EXPECT_EQ(info.GetHeights(0), 0);
    EXPECT_EQ(info.GetHeights(2), 0);
    EXPECT_EQ(info.GetHeights(3), 16);
    EXPECT_EQ(info.GetHeights(4), 0);
    EXPECT_EQ(info.GetHeights(-1), 0);
    EXPECT_EQ(info.Height(), 16);
    info.SetHeights(0, 14);
    // The height is the sum over the sub-lines: 14 + 0 + 0 + 16.
    EXPECT_EQ(info.Height(), 30);

    info.SetWidths(0, -5);  // nonsense, but the largest entry is what was stored
    EXPECT_EQ(info.Width(), -5);
    info.SetWidths(2, 120);
    info.SetWidths(1, 80);
    // The width is the largest entry, not the sum, of -5, 80 and 120.
    EXPECT_EQ(info.Width(), 120);
    EXPECT_THROW(info.SetWidths(-1, 3), EListError);

    // Hostile sizes saturate instead of wrapping round.
    info.SetHeights(5, std::numeric_limits<int>::max());
    info.SetHeights(6, std::numeric_limits<int>::max());
    // 30 plus twice the int maximum does not fit an int, so the sum stops at the maximum.
    EXPECT_EQ(info.Height(), std::numeric_limits<int>::max());
}

TEST(LineInfo, ClearDropsLayoutButKeepsFlags)
{
    TLineInfo info;
    info.AddWordBreak(LinePos(3));
    info.SetHeights(1, 16);
    info.SetWidths(0, 40);
    info.SetHidden(true);
    info.SetInvalid(true);
    // Breaks and sizes go back to those of a new record, while the hidden and invalid marks
    // survive, so clearing the layout does not show a hidden line.
    info.Clear();
    EXPECT_EQ(info.LineCount(), 1);
    EXPECT_EQ(info.GetWordBreak(0), LinePos(-1));
    EXPECT_EQ(info.Height(), 0);
    EXPECT_EQ(info.Width(), 0);
    EXPECT_TRUE(info.Hidden());
    EXPECT_TRUE(info.Invalid());

    // Hidden reads either flag; writing sets only the manual one.
    info.SetHidden(false);
    EXPECT_FALSE(info.Hidden());
    info.SetHiddenByStyle(true);
    EXPECT_TRUE(info.Hidden());
    // Clears the manual flag only; the one set by the style still hides the line.
    info.SetHidden(false);
    EXPECT_TRUE(info.Hidden());
}
