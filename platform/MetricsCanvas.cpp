/*
 * Measures text with one cached state per recently used font. SetFont and Restore let the base
 * class change the font and, if it differs, FontChanged finds or makes the matching state and
 * points FCurrent at it. The measuring methods read only that state, so FCurrent has to follow
 * each font change.
 */
#include "platform/MetricsCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>

MetricsCanvas::TFontState::TFontState(TTextMeasure M) : Measure(std::move(M))
{
    FixedPitch = QFontInfo(Measure.Font()).fixedPitch();
    Height = Measure.TextExtent(u"").height();
    Ascii.fill(-1);
}

MetricsCanvas::MetricsCanvas(const QFont& Font, const QPaintDevice* Device) : DevicelessCanvas(Font), FDevice(Device)
{
    // There is a state from the start, so Current() is valid before any font change.
    FStates.emplace_back(TTextMeasure(Font, Device));
}

void MetricsCanvas::FontChanged()
{
    const QFont font = Font();
    ++FUse;
    for (size_t i = 0; i < FStates.size(); ++i)
        if (FStates[i].Measure.Font() == font) {
            FCurrent = i;
            FStates[i].LastUse = FUse;
            return;
        }
    if (FStates.size() < kKeptFonts) {
        FStates.emplace_back(TTextMeasure(font, FDevice));
        FCurrent = FStates.size() - 1;
    } else {
        // With last uses 7, 3, 9 and 8, the state at index 1 is replaced in place and stamped 10;
        // the others keep their indexes and advances.
        const auto oldest = std::min_element(FStates.begin(), FStates.end(), [](const TFontState& a, const TFontState& b) {
            return a.LastUse < b.LastUse;
        });
        FCurrent = size_t(oldest - FStates.begin());
        FStates[FCurrent] = TFontState(TTextMeasure(font, FDevice));
    }
    FStates[FCurrent].LastUse = FUse;
}

void MetricsCanvas::SetFont(const QFont& Font)
{
    // Styling sets the font before every run, mostly the one already there.
    const bool same = Font == this->Font();
    DevicelessCanvas::SetFont(Font);
    if (!same)
        FontChanged();
}

void MetricsCanvas::Restore()
{
    const QFont before = Font();
    DevicelessCanvas::Restore();
    if (Font() != before)
        FontChanged();
}

QSize MetricsCanvas::TextExtent(QStringView Text) const
{
    const TFontState& state = Current();
    if (!state.FixedPitch)
        return state.Measure.TextExtent(Text);
    qreal width = 0;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        // Control characters and everything past ASCII go through shaping.
        if (u < 32 || u >= 127)
            return state.Measure.TextExtent(Text);
        qreal& advance = state.Ascii[u];
        if (advance < 0)
            advance = QFontMetricsF(state.Measure.Font(), FDevice).horizontalAdvance(c);
        width += advance;
    }
    // Rounded up once, after summing: three advances of 7.2 give 21.6 and so 22, where rounding
    // each would give 24.
    return QSize(qCeil(width), state.Height);
}
