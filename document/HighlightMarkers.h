#pragma once
// Markers of the search highlights on a vertical scroll bar: one solid yellow bar per
// highlight at the height of its lines, drawn over the style's own painting.

#include "platform/Color.h"

#include <QObject>

#include <functional>
#include <vector>

class QScrollBar;

struct MarkerSpan {
    int top = 0;
    int bottom = 0;
    bool operator==(const MarkerSpan&) const = default;
};

// The line of a range's first character and of the character just after it.
struct MarkerLines {
    int first = 0;
    int after = 0;
};

// The spans of the markers on a bar of Height pixels for a text of LineCount lines: 20
// pixels are kept free at each end; a range within one line still gets a line's height.
// Halves round to the even neighbour.
std::vector<MarkerSpan> HighlightMarkerSpans(const std::vector<MarkerLines>& Ranges, int LineCount, int Height);

class HighlightMarkers : public QObject {
public:
    using TRangesFn = std::function<std::vector<MarkerLines>()>;
    // Paints on Bar the markers of the ranges Ranges answers, with LineCount lines.
    HighlightMarkers(QScrollBar* Bar, TRangesFn Ranges, std::function<int()> LineCount);

    static constexpr TColor kColor = TColor(0x1CFFFF);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QScrollBar* FBar;
    TRangesFn FRanges;
    std::function<int()> FLineCount;
    bool FInPaint = false;
};
