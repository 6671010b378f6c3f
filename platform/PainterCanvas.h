#pragma once
// The canvas over a QPainter: widgets, images and printers draw through it. The painter
// stays the caller's and must outlive the canvas; its own state is the canvas's state,
// but for the font: a run of text drawn from kept glyphs needs none on the painter, so
// a font set is put on the painter only when text is shaped there, at Save, when the
// painter is asked for and when the canvas ends. While the canvas lives the painter's
// font is changed through it alone.

#include "platform/Canvas.h"
#include "platform/TextMeasure.h"

#include <array>
#include <optional>

class QPainter;

class PainterCanvas : public TCanvas {
public:
    explicit PainterCanvas(QPainter& Painter) : FPainter(Painter) {}
    // A Save not yet restored is restored here, so the painter is handed back as it came.
    ~PainterCanvas() override;

    QPainter& Painter() const;

    QFont Font() const override;
    void SetFont(const QFont& Font) override;
    QPen Pen() const override;
    void SetPen(const QPen& Pen) override;
    QBrush Brush() const override;
    void SetBrush(const QBrush& Brush) override;
    TComposition Composition() const override;
    void SetComposition(TComposition Mode) override;
    void Save() override;
    void Restore() override;
    void IntersectClip(const QRect& Rect) override;
    std::optional<QRect> ClipBounds() const override;
    void RestoreClip(const TClipState& Clip) override;
    int PixelsPerInch() const override;
    TTextMetric TextMetrics() const override;
    QSize TextExtent(QStringView Text) const override;
    std::vector<int> CaretPlacement(QStringView Text) const override;
    // Short plain texts are drawn from glyphs shaped once per font (TShapedRuns) when the
    // painter draws unscaled on a raster device, to the pixels of the text shaped anew.
    void TextOut(int X, int Y, const QString& Text) override;
    // Digits of a font whose digits do not kern are placed from glyphs laid out once,
    // when the painter draws unscaled on a raster device: there that gives the shaped
    // text's pixels. Elsewhere they are shaped as any text.
    QSize DigitsExtent(QStringView Digits) const override;
    void TextOutDigits(int X, int Y, QStringView Digits) override;
    using TCanvas::FillRect;
    void FillRect(const QRect& Rect, const QBrush& Brush) override;
    void FillSolid(const QRect& Rect, const QColor& Colour) override;
    void DrawLine(QPoint From, QPoint To) override;
    void Polygon(const QList<QPoint>& Points) override;
    void Ellipse(const QRect& Rect) override;
    void RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight) override;
    using TCanvas::DrawImage;
    void DrawImage(const QRect& Target, const QImage& Image, const QRect& Source = QRect()) override;

protected:
    // TextOut with `Text` shaped now, as the painter draws text.
    void TextOutShaped(int X, int Y, const QString& Text);

private:
    // The measure of the current font.
    const TTextMeasure& Measure() const;
    // The laid-out digits for `Text`, if it is digits the current font can place so.
    const TDigitGlyphs* PlaceableDigits(QStringView Text) const;
    // Whether glyph runs come out as the painter's drawn text: on raster devices, moved at
    // most.
    bool DrawsGlyphRunsAsText() const;

    // Sets the current font on the painter if another is there.
    void PutFontOnPainter() const;

    QPainter& FPainter;
    int FSaveDepth = 0;  // a painter warns of a restore it was not saved for

    // The fonts set lately, each with the measure of the font the painter makes of it. A
    // paint goes back and forth between the text's faces and the line numbers' font on
    // every line: each is set and measured once, and then found by its shared data.
    struct TFontState {
        QFont Given;  // as SetFont had it
        std::optional<TTextMeasure> Measure;
        quint64 LastUse = 0;
    };
    static constexpr size_t kNone = SIZE_MAX;
    mutable std::array<TFontState, 6> FFonts;
    mutable quint64 FFontUse = 0;
    mutable size_t FCurrent = kNone;    // the font set; none: the painter's own
    mutable size_t FOnPainter = kNone;  // the font the painter holds; none: unknown
};
