#pragma once
// The selection as a value: the span of characters a stream or line selection covers, the
// column block, and which of them is in force. The editor keeps one and changes it through
// its own methods (they repaint and notify); the rules of what lies inside it, how a span
// given from outside is kept inside the text and how a line selection widens are here, where
// they can be checked without an editor.

#include "editor/ecSyntMemoTypes.h"
#include "engine/CaretPos.h"

#include <QRect>

class TSyntMemoStrings;

struct TSelection {
    // The span: 0-based offset and number of characters (stream and line mode).
    int Start = 0;
    int Length = 0;
    // The column block: left() to right() logical columns, the right one excluded, top() to
    // bottom() lines, both included (column mode).
    QRect Block;
    TSyntSelectionMode Mode = msNone;

    friend bool operator==(const TSelection&, const TSelection&) = default;

    // Something is selected: in column mode a block at least one column wide, else a span
    // of at least one character.
    bool HasText() const
    {
        if (Mode == msColumn)
            return Block.left() < Block.right() && Block.top() <= Block.bottom();
        return Length > 0;
    }
    // The span holds offset Pos; its end does not.
    bool SpanContains(int Pos) const { return Start <= Pos && Pos < Start + Length; }
    // The block holds the character at P. ColumnToIndex(Column, Line) gives the character
    // index that covers a logical column on a line (tabs and virtual space make the two
    // differ); it is asked only for a line of the block.
    template <class ToIndex>
    bool BlockContains(TCaretPos P, ToIndex&& ColumnToIndex) const
    {
        if (P.Y < Block.top() || P.Y > Block.bottom())
            return false;
        return ColumnToIndex(Block.left(), P.Y) <= P.X && P.X < ColumnToIndex(Block.right(), P.Y);
    }

    // A span asked for from outside, kept inside a text of Total characters: a start before
    // the text would later read characters that do not exist. Disabled selecting keeps it
    // empty where it starts.
    static TSelection ClampedSpan(int Start, int Length, int Total, bool Disabled);
    // The block between any two corners: left() <= right(), top() <= bottom().
    static QRect NormalisedBlock(const QRect& Corners);
    // A line selection covers whole lines: from the start of the first line the span
    // touches to the start of its last line, and with Greedy over that line's break too.
    static TSelection WidenedToLines(const TSyntMemoStrings& Lines, int Start, int Length, bool Greedy);
};
