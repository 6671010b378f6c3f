#include "app/TabImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTabWidget>

namespace {

// A sheet of paper with a folded corner and a few lines of text; a changed document gets a
// red dot over its lower right corner, visible even at a glance along a row of tabs.
QIcon PageIcon(bool modified)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(9.5, 1.5);
        page.lineTo(12.5, 4.5);
        page.lineTo(12.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setPen(QPen(QColor(0x5a, 0x6a, 0x7e), 1));
        p.setBrush(QColor(0xfb, 0xfc, 0xfe));
        p.drawPath(page);
        p.setBrush(QColor(0xd8, 0xdf, 0xe8));
        p.drawPolygon(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
        p.setPen(QPen(QColor(0x7f, 0x9c, 0xc4), 1));
        for (double y : {6.5, 8.5, 10.5, 12.5})
            p.drawLine(QPointF(5, y), QPointF(y > 11 ? 8.5 : 11, y));
        if (modified) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(QColor(0xd9, 0x30, 0x25));
            p.drawEllipse(QPointF(11.5, 11.5), 3.6, 3.6);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon MainImage(int ImageIndex)
{
    static const QIcon modified = PageIcon(true);
    static const QIcon saved = PageIcon(false);
    switch (ImageIndex) {
    case TabImageModified:
        return modified;
    case TabImageSaved:
        return saved;
    default:
        return {};
    }
}

void SetTabImage(QWidget* Sheet, int ImageIndex)
{
    if (!Sheet)
        return;
    if (Sheet->property("ImageIndex") == ImageIndex)
        return;
    Sheet->setProperty("ImageIndex", ImageIndex);
    for (QWidget* w = Sheet->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const int index = tabs->indexOf(Sheet);
            if (index >= 0)
                tabs->setTabIcon(index, MainImage(ImageIndex));
            return;
        }
}
