#include "platform/PainterCanvas.h"

#include "platform/DigitGlyphs.h"
#include "platform/ShapedRuns.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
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

TComposition PainterCanvas::Composition() const
{
    switch (FPainter.compositionMode()) {
    case QPainter::RasterOp_SourceXorDestination: return TComposition::Xor;
    case QPainter::RasterOp_NotSourceXorDestination: return TComposition::NotXor;
    default: return TComposition::Copy;
    }
}

void PainterCanvas::SetComposition(TComposition Mode)
{
    // The raster operations work on raster devices (widgets' backing store, images); a
    // printer ignores them and draws plainly.
    switch (Mode) {
    case TComposition::Copy: FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case TComposition::Xor: FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case TComposition::NotXor: FPainter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    }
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

void PainterCanvas::RestoreClip(const TClipState& Clip)
{
    if (Clip)
        FPainter.setClipRect(*Clip, Qt::ReplaceClip);
    else
        FPainter.setClipping(false);
}

const TTextMeasure& PainterCanvas::Measure() const
{
    // Measured for the painter's device, so a printer gets its own resolution's sizes.
    const QFont& font = FPainter.font();
    for (auto it = FMeasures.begin(); it != FMeasures.end(); ++it)
        if (it->Font() == font) {
            if (it != FMeasures.begin()) {
                TTextMeasure found = std::move(*it);
                FMeasures.erase(it);
                FMeasures.push_front(std::move(found));
            }
            return FMeasures.front();
        }
    if (FMeasures.size() >= kKeptMeasures)
        FMeasures.pop_back();
    FMeasures.emplace_front(font, FPainter.device());
    return FMeasures.front();
}

int PainterCanvas::PixelsPerInch() const
{
    return TTextMeasure::PixelsPerInch(FPainter.device());
}

TTextMetric PainterCanvas::TextMetrics() const
{
    return Measure().TextMetrics();
}

QSize PainterCanvas::TextExtent(QStringView Text) const
{
    return Measure().TextExtent(Text);
}

std::vector<int> PainterCanvas::CaretPlacement(QStringView Text) const
{
    return Measure().CaretPlacement(Text);
}

void PainterCanvas::TextOut(int X, int Y, const QString& Text)
{
    const TTextMeasure& measure = Measure();
    const QPointF baseline(X, Y + measure.TextMetrics().Ascent);
    if (TShapedRuns::Keepable(Text) && DrawsGlyphRunsAsText()) {
        TShapedRuns& runs = measure.ShapedRuns();
        if (runs.Usable() && runs.Draw(FPainter, baseline, Text, FPainter.device()))
            return;
    }
    TextOutShaped(X, Y, Text);
}

void PainterCanvas::TextOutShaped(int X, int Y, const QString& Text)
{
    // A point-anchored drawText lays out one line and leaves "&" and tabs alone; it
    // takes the baseline, so the ascent moves the top edge to Y. The line reads left to
    // right whatever its first letter, as the caret placement measures it.
    const Qt::LayoutDirection direction = FPainter.layoutDirection();
    FPainter.setLayoutDirection(Qt::LeftToRight);
    FPainter.drawText(QPointF(X, Y + Measure().TextMetrics().Ascent), Text);
    FPainter.setLayoutDirection(direction);
}

bool PainterCanvas::DrawsGlyphRunsAsText() const
{
    // Other engines (a printer, a PDF) and scaled painters may position or render glyph
    // runs otherwise than shaped text.
    const QPaintEngine* engine = FPainter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && FPainter.deviceTransform().type() <= QTransform::TxTranslate;
}

const TDigitGlyphs* PainterCanvas::PlaceableDigits(QStringView Text) const
{
    if (!TDigitGlyphs::IsDigits(Text))
        return nullptr;
    const TDigitGlyphs& digits = Measure().DigitGlyphs();
    return digits.Usable() ? &digits : nullptr;
}

QSize PainterCanvas::DigitsExtent(QStringView Digits) const
{
    if (const TDigitGlyphs* digits = PlaceableDigits(Digits))
        return QSize(qCeil(digits->Width(Digits)), Measure().TextMetrics().Height);
    return TextExtent(Digits);
}

void PainterCanvas::TextOutDigits(int X, int Y, QStringView Digits)
{
    const TDigitGlyphs* digits = PlaceableDigits(Digits);
    if (!digits || !DrawsGlyphRunsAsText()) {
        TextOut(X, Y, Digits.toString());
        return;
    }
    digits->Draw(FPainter, QPointF(X, Y + Measure().TextMetrics().Ascent), Digits);
}

void PainterCanvas::FillRect(const QRect& Rect, const QBrush& Brush)
{
    FPainter.fillRect(Rect, Brush);
}

void PainterCanvas::FillSolid(const QRect& Rect, const QColor& Colour)
{
    FPainter.fillRect(Rect, Colour);
}

void PainterCanvas::DrawLine(QPoint From, QPoint To)
{
    FPainter.drawLine(From, To);
}

void PainterCanvas::Polygon(const QList<QPoint>& Points)
{
    FPainter.drawPolygon(QPolygon(Points));
}

void PainterCanvas::Ellipse(const QRect& Rect)
{
    FPainter.drawEllipse(Rect);
}

void PainterCanvas::RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight)
{
    FPainter.drawRoundedRect(Rect, CornerWidth / 2.0, CornerHeight / 2.0, Qt::AbsoluteSize);
}

void PainterCanvas::DrawImage(const QRect& Target, const QImage& Image, const QRect& Source)
{
    FPainter.drawImage(Target, Image, Source.isNull() ? Image.rect() : Source);
}
