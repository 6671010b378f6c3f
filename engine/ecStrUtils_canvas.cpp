// Measuring and drawing one line of text on a canvas, as the hints and gutters need it.

#include "engine/ecStrUtils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {

QStringView Slice(QStringView s, int index, int count)
{
    const qsizetype from = std::clamp<qsizetype>(qsizetype(index) - 1, 0, s.size());
    const qsizetype rest = s.size() - from;
    return s.mid(from, count < 0 ? rest : std::min<qsizetype>(count, rest));
}

}  // namespace

QSize CanvasTextExtent(const QFontMetricsF& Metrics, QStringView S, int Index, int Count)
{
    const QStringView part = Slice(S, Index, Count);
    return QSize(qCeil(Metrics.horizontalAdvance(part.toString())), qCeil(Metrics.height()));
}

QSize CanvasTextExtent(QPainter& Canvas, QStringView S, int Index, int Count)
{
    return CanvasTextExtent(QFontMetricsF(Canvas.font(), Canvas.device()), S, Index, Count);
}

void CanvasTextOut(QPainter& Canvas, int X, int Y, const QString& S)
{
    // A point-anchored drawText lays out one line and leaves "&" and tabs alone; it
    // takes the baseline, so the ascent moves the top edge to Y.
    const QFontMetricsF fm(Canvas.font(), Canvas.device());
    Canvas.drawText(QPointF(X, Y + fm.ascent()), S);
}
