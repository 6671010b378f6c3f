#include "editor/ecWindowCanvas.h"

TWindowCanvas::TWindowCanvas(const QPaintDevice* Device) : FMetrics(QFont(), Device) {}

// Outside a paint there is nothing to draw on: drawing is dropped, measuring still works.
void TWindowCanvas::TextOut(int X, int Y, const QString& Text)
{
    if (FTarget)
        FTarget->TextOut(X, Y, Text);
}

void TWindowCanvas::FillRect(const QRect& Rect, const QBrush& Brush)
{
    if (FTarget)
        FTarget->FillRect(Rect, Brush);
}

void TWindowCanvas::DrawLine(QPoint From, QPoint To)
{
    if (FTarget)
        FTarget->DrawLine(From, To);
}

void TWindowCanvas::Polygon(const QList<QPoint>& Points)
{
    if (FTarget)
        FTarget->Polygon(Points);
}

void TWindowCanvas::Ellipse(const QRect& Rect)
{
    if (FTarget)
        FTarget->Ellipse(Rect);
}

void TWindowCanvas::RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight)
{
    if (FTarget)
        FTarget->RoundRect(Rect, CornerWidth, CornerHeight);
}

void TWindowCanvas::DrawImage(const QRect& Target, const QImage& Image, const QRect& Source)
{
    if (FTarget)
        FTarget->DrawImage(Target, Image, Source);
}
