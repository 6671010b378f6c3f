#pragma once
// A canvas that measures and draws nothing: for laying out text (line widths, word wrap,
// column positions) where nothing is to be painted, or before there is anything to paint
// on. Sizes are those of `Device` (a printer, an image) when given, else of the screen.

#include "platform/Canvas.h"

#include <QFontMetricsF>

class QPaintDevice;

class MetricsCanvas : public DevicelessCanvas {
public:
    explicit MetricsCanvas(const QFont& Font = QFont(), const QPaintDevice* Device = nullptr);

    void SetFont(const QFont& Font) override;
    void Restore() override;
    QSize TextExtent(QStringView Text) const override;
    void TextOut(int, int, const QString&) override {}
    using TCanvas::FillRect;
    void FillRect(const QRect&, const QBrush&) override {}
    void DrawLine(QPoint, QPoint) override {}

private:
    const QPaintDevice* FDevice;
    QFontMetricsF FMetrics;  // of the current font, made once per font change
};
