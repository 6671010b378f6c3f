#include "platform/MetricsCanvas.h"

#include <QtMath>

MetricsCanvas::MetricsCanvas(const QFont& Font, const QPaintDevice* Device)
    : DevicelessCanvas(Font), FDevice(Device), FMetrics(Font, Device)
{
}

void MetricsCanvas::SetFont(const QFont& Font)
{
    DevicelessCanvas::SetFont(Font);
    FMetrics = QFontMetricsF(Font, FDevice);
}

void MetricsCanvas::Restore()
{
    DevicelessCanvas::Restore();
    FMetrics = QFontMetricsF(Font(), FDevice);
}

QSize MetricsCanvas::TextExtent(QStringView Text) const
{
    return QSize(qCeil(FMetrics.horizontalAdvance(Text.toString())), qCeil(FMetrics.height()));
}
