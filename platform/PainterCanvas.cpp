#include "platform/PainterCanvas.h"

#include "platform/DigitGlyphs.h"
#include "platform/ShapedRuns.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QtMath>

#include <algorithm>

PainterCanvas::~PainterCanvas()
{
    // The painter is handed back with the font last set, as if it had been set at once.
    PutFontOnPainter();
    while (FSaveDepth > 0)
        Restore();
}

QPainter& PainterCanvas::Painter() const
{
    PutFontOnPainter();
    return FPainter;
}

QFont PainterCanvas::Font() const
{
    return Measure().Font();
}

void PainterCanvas::SetFont(const QFont& Font)
{
    // The same font again (a line's runs mostly share theirs) is found by its shared data.
    const auto given = [&Font](const TFontState& f) {
        return f.Measure && f.Given == Font && f.Given.resolveMask() == Font.resolveMask();
    };
    if (FCurrent != kNone && given(FFonts[FCurrent])) {
        FFonts[FCurrent].LastUse = ++FFontUse;
        return;
    }
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (given(FFonts[i])) {
            FCurrent = i;
            FFonts[i].LastUse = ++FFontUse;
            return;
        }
    // A font not seen yet: the painter makes its own of it (the device's font fills in
    // what this one leaves unset), and that is the font measured and drawn.
    FPainter.setFont(Font);
    const size_t slot = size_t(
        std::min_element(FFonts.begin(), FFonts.end(), [](const TFontState& a, const TFontState& b) { return a.LastUse < b.LastUse; }) -
        FFonts.begin());
    FFonts[slot].Given = Font;
    FFonts[slot].Measure.emplace(FPainter.font(), FPainter.device());
    FFonts[slot].LastUse = ++FFontUse;
    FCurrent = FOnPainter = slot;
}

void PainterCanvas::PutFontOnPainter() const
{
    if (FCurrent == kNone || FCurrent == FOnPainter)
        return;
    FPainter.setFont(FFonts[FCurrent].Given);
    FOnPainter = FCurrent;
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
    PutFontOnPainter();
    FPainter.save();
    ++FSaveDepth;
}

void PainterCanvas::Restore()
{
    if (FSaveDepth == 0)
        return;
    FPainter.restore();
    --FSaveDepth;
    // The painter's font is the one saved: taken up again when next asked for.
    FCurrent = FOnPainter = kNone;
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
    if (FCurrent != kNone)
        return *FFonts[FCurrent].Measure;
    // The painter's own font, as the canvas got the painter or after a Restore.
    const QFont& font = FPainter.font();
    for (size_t i = 0; i < FFonts.size(); ++i)
        if (FFonts[i].Measure && FFonts[i].Measure->Font() == font) {
            FCurrent = FOnPainter = i;
            FFonts[i].LastUse = ++FFontUse;
            return *FFonts[i].Measure;
        }
    const size_t slot = size_t(
        std::min_element(FFonts.begin(), FFonts.end(), [](const TFontState& a, const TFontState& b) { return a.LastUse < b.LastUse; }) -
        FFonts.begin());
    FFonts[slot].Given = font;
    // Measured for the painter's device, so a printer gets its own resolution's sizes.
    FFonts[slot].Measure.emplace(font, FPainter.device());
    FFonts[slot].LastUse = ++FFontUse;
    FCurrent = FOnPainter = slot;
    return *FFonts[slot].Measure;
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
    const int ascent = Measure().TextMetrics().Ascent;
    PutFontOnPainter();
    const Qt::LayoutDirection direction = FPainter.layoutDirection();
    FPainter.setLayoutDirection(Qt::LeftToRight);
    FPainter.drawText(QPointF(X, Y + ascent), Text);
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
