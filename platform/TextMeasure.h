#pragma once
// The one way text is measured for a font on a device. The painter canvas and the
// metrics-only canvas both measure through it, so the text area, the gutter and hints
// agree to the pixel, and a layout made without painting matches what is painted later.
//
// Lines are laid out left to right; right-to-left runs inside them are reordered as the
// reader sees them.

#include "platform/Canvas.h"

#include <QFontMetricsF>

#include <memory>
#include <optional>

class QPaintDevice;
class TDigitGlyphs;
class TShapedRuns;

class TTextMeasure {
public:
    // Sizes are those of `Device` when given, else of the screen.
    TTextMeasure(const QFont& Font, const QPaintDevice* Device);

    const QFont& Font() const { return FFont; }
    QSize TextExtent(QStringView Text) const;
    TTextMetric TextMetrics() const;
    std::vector<int> CaretPlacement(QStringView Text) const;
    // The device's vertical resolution; the primary screen's without a device (96 when
    // there is no screen at all).
    static int PixelsPerInch(const QPaintDevice* Device);
    // The digits of this font on this device, laid out once (shared with other measures
    // of the same font and resolution).
    const TDigitGlyphs& DigitGlyphs() const;
    // Short texts of this font on this device shaped once (shared likewise).
    TShapedRuns& ShapedRuns() const;

private:
    QFont FFont;
    const QPaintDevice* FDevice;
    QFontMetricsF FMetrics;
    // Asked for before every drawn run (its ascent places the baseline): made once.
    mutable std::optional<TTextMetric> FTextMetric;
    mutable std::shared_ptr<const TDigitGlyphs> FDigitGlyphs;
    mutable std::shared_ptr<TShapedRuns> FShapedRuns;
};
