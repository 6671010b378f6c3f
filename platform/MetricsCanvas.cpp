#include "platform/MetricsCanvas.h"

MetricsCanvas::MetricsCanvas(const QFont& Font, const QPaintDevice* Device)
    : DevicelessCanvas(Font), FDevice(Device), FMeasure(Font, Device)
{
}

void MetricsCanvas::SetFont(const QFont& Font)
{
    DevicelessCanvas::SetFont(Font);
    FMeasure = TTextMeasure(Font, FDevice);
}

void MetricsCanvas::Restore()
{
    DevicelessCanvas::Restore();
    FMeasure = TTextMeasure(Font(), FDevice);
}
