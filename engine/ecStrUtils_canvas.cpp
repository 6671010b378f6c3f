/*
 * Measures and draws text through TCanvas; the QPainter overloads wrap the painter in a
 * PainterCanvas for the call.
 */
#include "engine/ecStrUtils_canvas.h"

#include "platform/PainterCanvas.h"

namespace {

QStringView Slice(QStringView s, int index, int count)
{
    // Widening before the subtraction keeps the lowest int from overflowing. For five characters,
    // index 4 and count 9 give from 3, rest 2: two characters.
    const qsizetype from = std::clamp<qsizetype>(qsizetype(index) - 1, 0, s.size());
    const qsizetype rest = s.size() - from;
    return s.mid(from, count < 0 ? rest : std::min<qsizetype>(count, rest));
}

}  // namespace

QSize CanvasTextExtent(const TCanvas& Canvas, QStringView S, int Index, int Count)
{
    return Canvas.TextExtent(Slice(S, Index, Count));
}

QSize CanvasTextExtent(QPainter& Painter, QStringView S, int Index, int Count)
{
    return CanvasTextExtent(PainterCanvas(Painter), S, Index, Count);
}

void CanvasTextOut(TCanvas& Canvas, int X, int Y, const QString& S)
{
    Canvas.TextOut(X, Y, S);
}

void CanvasTextOut(QPainter& Painter, int X, int Y, const QString& S)
{
    PainterCanvas canvas(Painter);
    canvas.TextOut(X, Y, S);
}
