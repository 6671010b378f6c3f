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
    FStates.emplace_back(TTextMeasure(Font, Device));
}

void MetricsCanvas::FontChanged()
{
    const QFont font = Font();
    const auto kept = std::find_if(FStates.begin(), FStates.end(),
                                   [&font](const TFontState& s) { return s.Measure.Font() == font; });
    if (kept == FStates.begin())
        return;
    if (kept != FStates.end()) {
        std::rotate(FStates.begin(), kept, kept + 1);
        return;
    }
    if (FStates.size() >= kKeptFonts)
        FStates.pop_back();
    FStates.insert(FStates.begin(), TFontState(TTextMeasure(font, FDevice)));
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
    const TFontState& state = FStates.front();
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
    return QSize(qCeil(width), state.Height);
}
