#include "platform/MetricsCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtMath>

MetricsCanvas::MetricsCanvas(const QFont& Font, const QPaintDevice* Device)
    : DevicelessCanvas(Font), FDevice(Device), FMeasure(Font, Device)
{
    FontChanged();
}

void MetricsCanvas::FontChanged()
{
    FFixedPitch = QFontInfo(FMeasure.Font()).fixedPitch();
    FHeight = FMeasure.TextExtent(u"").height();
    FAscii.fill(-1);
}

void MetricsCanvas::SetFont(const QFont& Font)
{
    // Styling sets the font before every run, mostly the one already there.
    const bool same = Font == this->Font();
    DevicelessCanvas::SetFont(Font);
    if (same)
        return;
    FMeasure = TTextMeasure(Font, FDevice);
    FontChanged();
}

void MetricsCanvas::Restore()
{
    const QFont before = Font();
    DevicelessCanvas::Restore();
    if (Font() == before)
        return;
    FMeasure = TTextMeasure(Font(), FDevice);
    FontChanged();
}

QSize MetricsCanvas::TextExtent(QStringView Text) const
{
    if (!FFixedPitch)
        return FMeasure.TextExtent(Text);
    qreal width = 0;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        // Control characters and everything past ASCII go through shaping.
        if (u < 32 || u >= 127)
            return FMeasure.TextExtent(Text);
        qreal& advance = FAscii[u];
        if (advance < 0)
            advance = QFontMetricsF(FMeasure.Font(), FDevice).horizontalAdvance(c);
        width += advance;
    }
    return QSize(qCeil(width), FHeight);
}
