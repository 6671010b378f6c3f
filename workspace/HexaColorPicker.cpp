/*
 * Two widgets that translate a mouse position into a colour with their ColorAt and emit it as a
 * signal. Picking does not change the widget's own FColor: the ring or mark moves once the owner
 * passes a colour to SetColor. The hexagon is kept as an image that depends on the widget's size
 * alone, while the bar is painted column by column from its colour.
 */
#include "workspace/HexaColorPicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The low byte is red: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Bits above the lowest 24
// are dropped.
QColor ToQColor(TColor C)
{
    const quint32 v = quint32(C.Value());
    return {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)};
}

TColor FromQColor(const QColor& C) { return RGBColor(C.red(), C.green(), C.blue()); }

}  // namespace

THexaColorPicker::THexaColorPicker(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("HexaColorPicker"));
    // Without tracking, move events come only while a button is held, and Hovered would stay
    // silent on plain movement.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

QPolygonF THexaColorPicker::Hexagon() const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    // A widget of 200 by 180 gets radius 87. The lower bound of 1 keeps ColorAt from dividing by
    // zero in a tiny widget. ColorAt and paintEvent repeat this formula, and all three must agree
    // or the colours and ring leave the outline.
    const double radius = std::max(1.0, std::min(width(), height()) / 2.0 - 3);
    QPolygonF hexagon;
    for (int corner = 0; corner < 6; ++corner) {
        const double angle = qDegreesToRadians(60.0 * corner);
        // The sine is negated because y grows downwards in a widget, so angles run anticlockwise
        // as in ColorAt.
        hexagon << centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle));
    }
    return hexagon;
}

std::optional<TColor> THexaColorPicker::ColorAt(QPoint Point) const
{
    const QPolygonF hexagon = Hexagon();
    // The half pixel tests the middle of the pixel, not its top left corner.
    if (!hexagon.containsPoint(QPointF(Point) + QPointF(0.5, 0.5), Qt::OddEvenFill))
        return std::nullopt;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::max(1.0, std::min(width(), height()) / 2.0 - 3);
    const QPointF d = QPointF(Point) + QPointF(0.5, 0.5) - centre;
    // atan2 gives -180 to 180 degrees. A point straight below the centre yields -90, which becomes
    // hue 270.
    double hue = qRadiansToDegrees(std::atan2(-d.y(), d.x()));
    if (hue < 0)
        hue += 360;
    // The distance is measured against the corner radius, so the middle of an edge reaches only
    // about 0.87.
    const double saturation = std::min(1.0, std::hypot(d.x(), d.y()) / radius);
    return FromQColor(QColor::fromHsvF(float(std::fmod(hue, 360.0) / 360.0), float(saturation), 1.0f));
}

// Asks ColorAt for every pixel, so the picture and the picked colours cannot differ. Pixels
// outside the hexagon stay transparent.
void THexaColorPicker::Render()
{
    FImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FImage.fill(Qt::transparent);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (const std::optional<TColor> c = ColorAt({x, y}))
                FImage.setPixelColor(x, y, ToQColor(*c));
}

void THexaColorPicker::SetColor(TColor Color)
{
    FColor = Color;
    update();
}

void THexaColorPicker::resizeEvent(QResizeEvent*) { Render(); }

void THexaColorPicker::paintEvent(QPaintEvent*)
{
    if (FImage.size() != size())
        Render();
    QPainter painter(this);
    painter.drawImage(0, 0, FImage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawPolygon(Hexagon());
    // A ring where the current colour's hue and saturation lie.
    const QColor c = ToQColor(FColor);
    const double radius = std::max(1.0, std::min(width(), height()) / 2.0 - 3);
    // Greys report hue -1, taken as 0 here; their saturation of 0 puts the ring at the centre
    // whatever the angle. Brightness has no place in the hexagon, so dark and bright red share one
    // spot.
    const double angle = qDegreesToRadians(double(std::max(0, c.hsvHue())));
    const QPointF at = QPointF(width() / 2.0, height() / 2.0) +
                       QPointF(std::cos(angle), -std::sin(angle)) * radius * c.hsvSaturationF();
    painter.setBrush(Qt::NoBrush);
    // A thin white line over a wider black one stays visible on light and dark colours.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(at, 4, 4);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(at, 4, 4);
}

void THexaColorPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<TColor> c = ColorAt(event->position().toPoint()))
        Q_EMIT Picked(*c);
}

void THexaColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<TColor> c = ColorAt(event->position().toPoint());
    if (!c)
        return;
    // A drag emits Picked before Hovered for the same point.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT Picked(*c);
    Q_EMIT Hovered(*c);
}

// Qt sends the second press here instead of to mousePressEvent, so Picked from the first click
// comes before DoubleClicked.
void THexaColorPicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<TColor> c = ColorAt(event->position().toPoint()))
        Q_EMIT DoubleClicked(*c);
}

TSaturationBar::TSaturationBar(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SColorPicker"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(14);
}

void TSaturationBar::SetColor(TColor Color)
{
    FColor = Color;
    update();
}

TColor TSaturationBar::ColorAt(int X) const
{
    const QColor c = ToQColor(FColor);
    // At width 200, X 0 gives 0 and X 199 gives 1. Clamping holds the end colours when a drag
    // leaves the bar, and a single column avoids dividing by zero.
    const float saturation = width() > 1 ? std::clamp(float(X) / float(width() - 1), 0.0f, 1.0f) : 1.0f;
    // A grey has no hue: its bar runs to red.
    const float hue = c.hsvHueF() < 0 ? 0.0f : c.hsvHueF();
    // Black has value 0, which would make the whole bar black, so it is shown at full brightness.
    const float value = c.valueF() > 0 ? c.valueF() : 1.0f;
    return FromQColor(QColor::fromHsvF(hue, saturation, value));
}

void TSaturationBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int x = 0; x < width(); ++x)
        painter.fillRect(x, 0, 1, height(), ToQColor(ColorAt(x)));
    const QColor c = ToQColor(FColor);
    // The inverse of ColorAt: saturation 0.5 at width 201 marks column 100.
    const int at = int(std::lround(c.hsvSaturationF() * (width() - 1)));
    painter.fillRect(at - 1, 0, 3, height(), Qt::black);
    painter.fillRect(at, 1, 1, height() - 2, Qt::white);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSaturationBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT Picked(ColorAt(event->position().toPoint().x()));
}

void TSaturationBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT Picked(ColorAt(event->position().toPoint().x()));
}
