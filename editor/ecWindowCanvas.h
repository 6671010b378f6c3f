#pragma once
// The editor's own canvas when it has a window. The editor tells its own canvas from any
// other by identity (another canvas is a page), so the one it keeps must stay the same
// object for the editor's life; yet a window can only be drawn on during a paint. This
// canvas stays, measuring with the font metrics of the window's device between paints,
// and passes everything to the painter's canvas while a paint attaches one.

#include "platform/Canvas.h"
#include "platform/MetricsCanvas.h"

#include <QHash>

#include <cstdint>
#include <vector>

class QPaintDevice;

class TWindowCanvas : public TCanvas {
public:
    explicit TWindowCanvas(const QPaintDevice* Device = nullptr);

    // Draws go to Target until Detach (none: measuring only). The target must outlive the
    // attachment; the drawing state in effect is the target's own.
    void Attach(TCanvas* Target);
    void Detach()
    {
        FTarget = nullptr;
        FFontExtents = SIZE_MAX;
    }
    bool Painting() const { return FTarget != nullptr; }

    QFont Font() const override { return Current().Font(); }
    void SetFont(const QFont& Font) override
    {
        Current().SetFont(Font);
        FFontExtents = SIZE_MAX;
    }
    QPen Pen() const override { return Current().Pen(); }
    void SetPen(const QPen& Pen) override { Current().SetPen(Pen); }
    QBrush Brush() const override { return Current().Brush(); }
    void SetBrush(const QBrush& Brush) override { Current().SetBrush(Brush); }
    TComposition Composition() const override { return Current().Composition(); }
    void SetComposition(TComposition Mode) override { Current().SetComposition(Mode); }
    void Save() override { Current().Save(); }
    void Restore() override
    {
        Current().Restore();
        FFontExtents = SIZE_MAX;
    }
    void IntersectClip(const QRect& Rect) override { Current().IntersectClip(Rect); }
    std::optional<QRect> ClipBounds() const override { return Current().ClipBounds(); }
    void RestoreClip(const TClipState& Clip) override { Current().RestoreClip(Clip); }
    int PixelsPerInch() const override { return Current().PixelsPerInch(); }
    TTextMetric TextMetrics() const override { return Current().TextMetrics(); }
    QSize TextExtent(QStringView Text) const override;
    std::vector<int> CaretPlacement(QStringView Text) const override { return Current().CaretPlacement(Text); }
    void TextOut(int X, int Y, const QString& Text) override;
    // Digits are measured as any text, by the widths kept here across paints.
    void TextOutDigits(int X, int Y, QStringView Digits) override
    {
        if (FTarget)
            FTarget->TextOutDigits(X, Y, Digits);
    }
    using TCanvas::FillRect;
    void FillRect(const QRect& Rect, const QBrush& Brush) override;
    void FillSolid(const QRect& Rect, const QColor& Colour) override
    {
        if (FTarget)
            FTarget->FillSolid(Rect, Colour);
    }
    void DrawLine(QPoint From, QPoint To) override;
    void Polygon(const QList<QPoint>& Points) override;
    void Ellipse(const QRect& Rect) override;
    void RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight) override;
    using TCanvas::DrawImage;
    void DrawImage(const QRect& Target, const QImage& Image, const QRect& Source = QRect()) override;

private:
    TCanvas& Current() const { return FTarget ? *FTarget : const_cast<MetricsCanvas&>(FMetrics); }

    MetricsCanvas FMetrics;
    TCanvas* FTarget = nullptr;

    // Widths of short texts already measured, per font: a repaint measures every run of
    // every shown line, and the same tokens and blanks come again and again, in this paint
    // and the next. Kept across paints; dropped when a paint's device has another
    // resolution.
    struct TExtentCache {
        QFont Font;
        QHash<QString, QSize> Extents;
        quint64 LastUse = 0;
    };
    static constexpr qsizetype kCachedTextLength = 64;
    static constexpr qsizetype kCachedTexts = 8192;
    static constexpr size_t kCachedFonts = 4;
    TExtentCache& ExtentCacheFor(const QFont& Font) const;
    mutable std::vector<TExtentCache> FExtents;
    mutable quint64 FExtentUse = 0;
    mutable size_t FLastExtents = 0;  // the entry the last look-up found
    // Between paints only this canvas changes the measuring font: the entry of that font,
    // found once after it was set (SIZE_MAX: not yet), spares comparing fonts per text.
    mutable size_t FFontExtents = SIZE_MAX;
    int FExtentPixelsPerInch = 0;
};
