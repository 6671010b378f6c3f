/*
 * Lets the scroll bar paint itself and then fills the marker spans over it, asking for ranges and
 * line count at each paint, so an update() of the bar is enough to refresh them.
 */
#include "document/HighlightMarkers.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

std::vector<MarkerSpan> HighlightMarkerSpans(const std::vector<MarkerLines>& Ranges, int LineCount, int Height)
{
    std::vector<MarkerSpan> spans;
    if (LineCount <= 0)
        return spans;
    const double h = Height - 40;
    // The default rounding mode takes halves to the even neighbour.
    const auto y = [&](int line) { return int(std::nearbyint(double(line) / LineCount * h)) + 20; };
    spans.reserve(Ranges.size());
    for (const MarkerLines& r : Ranges) {
        const int after = r.after == r.first ? r.after + 1 : r.after;
        spans.push_back({y(r.first), y(after)});
    }
    return spans;
}

HighlightMarkers::HighlightMarkers(QScrollBar* Bar, TRangesFn Ranges, std::function<int()> LineCount)
    : QObject(Bar), FBar(Bar), FRanges(std::move(Ranges)), FLineCount(std::move(LineCount))
{
    Bar->installEventFilter(this);
}

bool HighlightMarkers::eventFilter(QObject* Watched, QEvent* Event)
{
    // The event sent again below passes through this filter too; FInPaint lets it reach the bar
    // instead of recursing without end.
    if (Watched != FBar || Event->type() != QEvent::Paint || FInPaint)
        return false;
    const std::vector<MarkerLines> ranges = FRanges();
    if (ranges.empty())
        return false;
    // The style paints the bar first; the markers go over it.
    FInPaint = true;
    QCoreApplication::sendEvent(FBar, Event);
    FInPaint = false;
    QPainter painter(FBar);
    const QColor color = ColorToQColor(kColor);
    for (const MarkerSpan& span : HighlightMarkerSpans(ranges, FLineCount(), FBar->height()))
        painter.fillRect(QRect(QPoint(2, span.top), QPoint(FBar->width() - 2, span.bottom)), color);
    // Stops the original event, which would otherwise paint the bar over the markers.
    return true;
}
