// Logical columns of a line against character indexes, tabs expanded to the tab stops.

#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"

#include <gtest/gtest.h>

TEST(EditorPositions, ColumnsAndIndexesConvertThroughTabStops)
{
    TSyntMemoCore e;  // one stop at 4
    e.SetText(QStringLiteral("ab\tc\r\n\t\tx"));
    const QString line = QStringLiteral("ab\tc");
    struct {
        int index, column;
    } toColumn[] = {{0, 0}, {2, 2}, {3, 4}, {4, 5}, {6, 7}, {-1, 0}};
    for (const auto& c : toColumn)
        EXPECT_EQ(e.LinesPosToLogX(line, c.index), c.column) << c.index;

    struct {
        int column, line, index;
    } toIndex[] = {{0, 0, 0}, {2, 0, 2}, {3, 0, 2}, {4, 0, 3}, {6, 0, 5}, {4, 1, 1}, {8, 1, 2}, {20, 1, 14}};
    for (const auto& c : toIndex)
        EXPECT_EQ(e.LogToLinesPos({c.column, c.line}).X, c.index) << c.column << "," << c.line;
    // Points off the text stay as they are.
    EXPECT_EQ(e.LogToLinesPos({7, 5}), (TCaretPos{7, 5}));
    EXPECT_EQ(e.LogToLinesPos({7, -1}), (TCaretPos{7, -1}));
}

TEST(EditorPositions, AZeroWidthTabNeedsTheOptionAndACharacterBeforeIt)
{
    TSyntMemoCore e;
    EXPECT_EQ(e.LinesPosToLogX(QStringLiteral("abcd\tx"), 5), 8);
    e.SetOptionsEx(e.OptionsEx() | soAllowZeroTab);
    EXPECT_EQ(e.LinesPosToLogX(QStringLiteral("abcd\tx"), 5), 4);
    // After another tab, or first on the line, a tab keeps its width.
    EXPECT_EQ(e.LinesPosToLogX(QStringLiteral("\t\tx"), 2), 8);
    e.TabList()->SetAsString(QStringLiteral("0"));
    EXPECT_EQ(e.LinesPosToLogX(QStringLiteral("\tx"), 1), 1);
}
