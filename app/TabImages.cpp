#include "app/TabImages.h"
#include "app/ToolIcons.h"

#include <QPainter>
#include <QTabWidget>

namespace {

// A sheet of paper with a folded corner and a few lines of text; a changed document gets a
// red dot over its lower right corner, visible even at a glance along a row of tabs.
QIcon PageIcon(bool modified)
{
    return DrawnIcon([modified](QPainter& p) {
        DrawPage(p, QRectF(3.5, 1.5, 9, 13));
        if (modified) {
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(QColor(0xd9, 0x30, 0x25));
            p.drawEllipse(QPointF(11.5, 11.5), 3.6, 3.6);
        }
    });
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
