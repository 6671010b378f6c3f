/*
 * Converts pens and brushes to the colour mode before they reach the wrapped canvas. Nothing is
 * stored here, so Pen and Brush answer the converted values.
 */
#include "editing/print/ecColorModeCanvas.h"

#include <QColor>

TColorModeCanvas::TColorModeCanvas(TCanvas& Target, TPrintColorMode Mode) : FTarget(Target), FMode(Mode)
{
    // What the target was set to before the page began is converted too.
    SetPen(FTarget.Pen());
    SetBrush(FTarget.Brush());
}

QColor TColorModeCanvas::Gray(const QColor& Color)
{
    const QColor c = Color.toRgb();
    // The weights add up to 256, so white stays 255 and the shift cannot leave the range; pure red
    // gives 255 * 21 >> 8 = 20.
    const int y = (c.red() * 21 + c.green() * 174 + c.blue() * 61) >> 8;
    return QColor(y, y, y, c.alpha());
}

void TColorModeCanvas::SetPen(const QPen& Pen)
{
    QPen pen = Pen;
    if (FMode == cmGrayScale)
        pen.setColor(Gray(pen.color()));
    else if (FMode == cmBlackWhite)
        pen.setColor(Qt::black);
    FTarget.SetPen(pen);
}

QBrush TColorModeCanvas::Convert(const QBrush& Brush) const
{
    if (Brush.style() == Qt::NoBrush)
        return Brush;
    if (FMode == cmBlackWhite)
        return QBrush(Qt::NoBrush);
    QBrush brush = Brush;
    if (FMode == cmGrayScale)
        brush.setColor(Gray(brush.color()));
    return brush;
}

void TColorModeCanvas::SetBrush(const QBrush& Brush) { FTarget.SetBrush(Convert(Brush)); }

void TColorModeCanvas::FillRect(const QRect& Rect, const QBrush& Brush)
{
    // In black and white each brush becomes NoBrush, so the fill is skipped and the paper stays
    // bare.
    const QBrush brush = Convert(Brush);
    if (brush.style() != Qt::NoBrush)
        FTarget.FillRect(Rect, brush);
}
