/*
 * Runs Draw once per pixmap size, with the painter scaled so that the same coordinates fill 16 and
 * then 32 pixels.
 */
#include "platform/DrawnIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon DrawnIcon(const std::function<void(QPainter&)>& Draw)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        Draw(p);
        // Painting must end before the pixmap is handed over.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
