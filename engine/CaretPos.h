#pragma once
// A caret point: X is the column and Y the line, both 0-based. Kept apart from offsets
// (characters before a position) and 1-based character indexes, which are plain ints at
// the store's interface, so a point is never passed where an offset is meant.

struct TCaretPos {
    int X = 0;  // column
    int Y = 0;  // line

    friend bool operator==(const TCaretPos&, const TCaretPos&) = default;
};
