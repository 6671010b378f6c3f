#include "workspace/ScreenColor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

bool ScreenColorAvailable()
{
    // A Wayland compositor hands no window the pixels of others; offscreen there are none.
    const QString platform = QGuiApplication::platformName();
    return !platform.startsWith(QLatin1String("wayland")) && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

std::optional<TColor> ScreenColorAt(QPoint Global)
{
    if (!ScreenColorAvailable())
        return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(Global);
    if (!screen)
        return std::nullopt;
    // grabWindow takes coordinates in the screen's own space, device independent.
    const QPoint local = Global - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull())
        return std::nullopt;
    const QImage image = pixel.toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    const QColor c = image.pixelColor(0, 0);
    return RGBColor(c.red(), c.green(), c.blue());
}
