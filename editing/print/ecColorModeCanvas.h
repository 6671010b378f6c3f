#pragma once
// The canvas a page is painted on: it passes everything to the device's canvas, and
// turns every colour set on it into the printer's colour mode on the way. Gray scale
// keeps the brightness (Y = (R*21 + G*174 + B*61) >> 8) of text and fills; black and white
// prints all text black on no background.

#include "editing/print/ecCustomPrinter.h"
#include "platform/Canvas.h"

class TColorModeCanvas : public TCanvas {
public:
    // Target stays the caller's and must outlive this canvas.
    TColorModeCanvas(TCanvas& Target, TPrintColorMode Mode);

    // The gray of the same brightness.
    static QColor Gray(const QColor& Color);

    TCanvas& Target() const { return FTarget; }

    QFont Font() const override { return FTarget.Font(); }
    void SetFont(const QFont& Font) override { FTarget.SetFont(Font); }
    QPen Pen() const override { return FTarget.Pen(); }
    void SetPen(const QPen& Pen) override;
    QBrush Brush() const override { return FTarget.Brush(); }
    void SetBrush(const QBrush& Brush) override;
    TComposition Composition() const override { return FTarget.Composition(); }
    void SetComposition(TComposition Mode) override { FTarget.SetComposition(Mode); }
    void Save() override { FTarget.Save(); }
    void Restore() override { FTarget.Restore(); }
    void IntersectClip(const QRect& Rect) override { FTarget.IntersectClip(Rect); }
    std::optional<QRect> ClipBounds() const override { return FTarget.ClipBounds(); }
    void RestoreClip(const TClipState& Clip) override { FTarget.RestoreClip(Clip); }
    int PixelsPerInch() const override { return FTarget.PixelsPerInch(); }
    TTextMetric TextMetrics() const override { return FTarget.TextMetrics(); }
    QSize TextExtent(QStringView Text) const override { return FTarget.TextExtent(Text); }
    std::vector<int> CaretPlacement(QStringView Text) const override { return FTarget.CaretPlacement(Text); }
    void TextOut(int X, int Y, const QString& Text) override { FTarget.TextOut(X, Y, Text); }
    using TCanvas::FillRect;
    void FillRect(const QRect& Rect, const QBrush& Brush) override;
    void DrawLine(QPoint From, QPoint To) override { FTarget.DrawLine(From, To); }
    void Polygon(const QList<QPoint>& Points) override { FTarget.Polygon(Points); }
    void Ellipse(const QRect& Rect) override { FTarget.Ellipse(Rect); }
    void RoundRect(const QRect& Rect, int CornerWidth, int CornerHeight) override
    {
        FTarget.RoundRect(Rect, CornerWidth, CornerHeight);
    }
    using TCanvas::DrawImage;
    void DrawImage(const QRect& Target, const QImage& Image, const QRect& Source = QRect()) override
    {
        FTarget.DrawImage(Target, Image, Source);
    }

private:
    QBrush Convert(const QBrush& Brush) const;

    TCanvas& FTarget;
    TPrintColorMode FMode;
};
