#pragma once
// A canvas that measures and draws nothing: for laying out text (line widths, word wrap,
// column positions) where nothing is to be painted, or before there is anything to paint
// on. Sizes are those of `Device` (a printer, an image) when given, else of the screen.

#include "platform/Canvas.h"
#include "platform/TextMeasure.h"

#include <array>
#include <vector>

class QPaintDevice;

class MetricsCanvas : public DevicelessCanvas {
public:
    explicit MetricsCanvas(const QFont& Font = QFont(), const QPaintDevice* Device = nullptr);

    void SetFont(const QFont& Font) override;
    void Restore() override;
    int PixelsPerInch() const override { return TTextMeasure::PixelsPerInch(FDevice); }
    TTextMetric TextMetrics() const override { return Current().Measure.TextMetrics(); }
    // Text of a fixed-pitch font that is all ASCII is summed from cached advances: a
    // layout measures every character of a long line once per wrap decision.
    QSize TextExtent(QStringView Text) const override;
    std::vector<int> CaretPlacement(QStringView Text) const override { return Current().Measure.CaretPlacement(Text); }
    void TextOut(int, int, const QString&) override {}
    using TCanvas::FillRect;
    void FillRect(const QRect&, const QBrush&) override {}
    void DrawLine(QPoint, QPoint) override {}
    void Polygon(const QList<QPoint>&) override {}
    void Ellipse(const QRect&) override {}
    void RoundRect(const QRect&, int, int) override {}
    using TCanvas::DrawImage;
    void DrawImage(const QRect&, const QImage&, const QRect& = QRect()) override {}

private:
    // What is measured with one font. Advances of the ASCII characters (fixed pitch only)
    // are filled on first use; negative: not measured yet.
    struct TFontState {
        TTextMeasure Measure;
        bool FixedPitch = false;
        int Height = 0;
        mutable std::array<qreal, 128> Ascii;
        quint64 LastUse = 0;
        explicit TFontState(TTextMeasure M);
    };
    // Makes the current font's state current: a text styled run by run switches between
    // a few fonts, and making a state asks the font database.
    void FontChanged();
    const TFontState& Current() const { return FStates[FCurrent]; }

    const QPaintDevice* FDevice;
    // The states of the fonts used last; the least recently used one makes room. They stay
    // where they are, as a switch between fonts happens run by run.
    std::vector<TFontState> FStates;
    size_t FCurrent = 0;
    quint64 FUse = 0;
    static constexpr size_t kKeptFonts = 4;
};
