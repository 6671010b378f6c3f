#pragma once
// The canvas over a QPainter: widgets, images and printers draw through it. The painter
// stays the caller's and must outlive the canvas; its own state is the canvas's state.

#include "platform/Canvas.h"

class QPainter;

class PainterCanvas : public TCanvas {
public:
    explicit PainterCanvas(QPainter& Painter) : FPainter(Painter) {}
    // A Save not yet restored is restored here, so the painter is handed back as it came.
    ~PainterCanvas() override;

    QPainter& Painter() const { return FPainter; }

    QFont Font() const override;
    void SetFont(const QFont& Font) override;
    QPen Pen() const override;
    void SetPen(const QPen& Pen) override;
    QBrush Brush() const override;
    void SetBrush(const QBrush& Brush) override;
    void Save() override;
    void Restore() override;
    void IntersectClip(const QRect& Rect) override;
    std::optional<QRect> ClipBounds() const override;
    QSize TextExtent(QStringView Text) const override;
    void TextOut(int X, int Y, const QString& Text) override;
    using TCanvas::FillRect;
    void FillRect(const QRect& Rect, const QBrush& Brush) override;
    void DrawLine(QPoint From, QPoint To) override;

private:
    QPainter& FPainter;
    int FSaveDepth = 0;  // a painter warns of a restore it was not saved for
};
