/*
 * Turns positions given from outside into selection values that keep the rules of TSelection,
 * without touching an editor.
 */
#include "editor/ecSelection.h"

#include "engine/ecMemoStrings.h"

#include <algorithm>

TSelection TSelection::ClampedSpan(int Start, int Length, int Total, bool Disabled)
{
    TSelection span;
    span.Start = std::clamp(Start, 0, std::max(0, Total));
    // The room left depends on the start, so that is clamped first: with Total 10, a Start of 8
    // and a Length of 5 give 8 and 2.
    span.Length = Disabled ? 0 : std::clamp(Length, 0, std::max(0, Total) - span.Start);
    return span;
}

QRect TSelection::NormalisedBlock(const QRect& Corners)
{
    const int left = std::min(Corners.left(), Corners.right());
    const int right = std::max(Corners.left(), Corners.right());
    const int top = std::min(Corners.top(), Corners.bottom());
    const int bottom = std::max(Corners.top(), Corners.bottom());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TSelection TSelection::WidenedToLines(const TSyntMemoStrings& Lines, int Start, int Length, bool Greedy)
{
    const int firstLine = Lines.StrToCaret(Start).Y;
    const int lastLine = Lines.StrToCaret(Start + Length).Y;
    const int start = Lines.LineIndex(firstLine) - 1;
    // Without Greedy the last line stays out, so a span within one line gives Length 0.
    int end = Lines.LineIndex(lastLine) - 1;
    if (Greedy)
        end += Lines.LineSpace(lastLine);
    TSelection span;
    span.Start = std::max(0, start);
    span.Length = std::max(0, end - span.Start);
    span.Mode = msLine;
    return span;
}
