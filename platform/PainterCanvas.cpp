#include "platform/PainterCanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

PainterCanvas::~PainterCanvas()
{
    while (FSaveDepth > 0)
        Restore();
}

QFont PainterCanvas::Font() const
{
    return FPainter.font();
}

void PainterCanvas::SetFont(const QFont& Font)
{
    FPainter.setFont(Font);
}

QPen PainterCanvas::Pen() const
{
    return FPainter.pen();
}

void PainterCanvas::SetPen(const QPen& Pen)
{
    FPainter.setPen(Pen);
}

QBrush PainterCanvas::Brush() const
{
    return FPainter.brush();
}

void PainterCanvas::SetBrush(const QBrush& Brush)
{
    FPainter.setBrush(Brush);
}

void PainterCanvas::Save()
{
    FPainter.save();
    ++FSaveDepth;
}

void PainterCanvas::Restore()
{
    if (FSaveDepth == 0)
        return;
    FPainter.restore();
    --FSaveDepth;
}

void PainterCanvas::IntersectClip(const QRect& Rect)
{
    // Without a clip yet, the painter takes the rectangle as the whole clip.
    FPainter.setClipRect(Rect, Qt::IntersectClip);
}

std::optional<QRect> PainterCanvas::ClipBounds() const
{
    if (!FPainter.hasClipping())
        return std::nullopt;
    return FPainter.clipBoundingRect().toAlignedRect();
}

QSize PainterCanvas::TextExtent(QStringView Text) const
{
    // Measured for the painter's device, so a printer gets its own resolution's sizes.
    const QFontMetricsF fm(FPainter.font(), FPainter.device());
    return QSize(qCeil(fm.horizontalAdvance(Text.toString())), qCeil(fm.height()));
}

void PainterCanvas::TextOut(int X, int Y, const QString& Text)
{
    // A point-anchored drawText lays out one line and leaves "&" and tabs alone; it
    // takes the baseline, so the ascent moves the top edge to Y.
    const QFontMetricsF fm(FPainter.font(), FPainter.device());
    FPainter.drawText(QPointF(X, Y + fm.ascent()), Text);
}

void PainterCanvas::FillRect(const QRect& Rect, const QBrush& Brush)
{
    FPainter.fillRect(Rect, Brush);
}

void PainterCanvas::DrawLine(QPoint From, QPoint To)
{
    FPainter.drawLine(From, To);
}
