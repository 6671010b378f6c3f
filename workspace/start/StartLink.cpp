/*
 * Draws a one-line clickable caption with an optional icon and reports clicks through a signal.
 * Hover events flip FHot and request a repaint, and painting reads it for the underline. The tag
 * and hint are carried for the receiver and do not affect drawing.
 */
#include "workspace/start/StartLink.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kIconSize = 16;
constexpr int kGap = 4;
}  // namespace

StartLink::StartLink(const QString& Caption, const QIcon& Icon, int Tag, const QString& Hint, QWidget* parent)
    : QWidget(parent), FCaption(Caption), FIcon(Icon), FTag(Tag), FHint(Hint)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
}

QSize StartLink::sizeHint() const
{
    // Line feeds are measured as the spaces they are painted as. With an icon and 80 pixels of
    // text the width is 16 + 4 + 80 + 2 = 102; without one it is 82.
    const int text = fontMetrics().horizontalAdvance(QString(FCaption).replace(u'\n', u' '));
    return {(FIcon.isNull() ? 0 : kIconSize + kGap) + text + 2, qMax(kIconSize, fontMetrics().height()) + 2};
}

void StartLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    int x = 0;
    if (!FIcon.isNull()) {
        FIcon.paint(&p, QRect(0, (height() - kIconSize) / 2, kIconSize, kIconSize), Qt::AlignCenter,
                    isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x = kIconSize + kGap;
    }
    QFont font = p.font();
    font.setUnderline(FHot && isEnabled());
    p.setFont(font);
    p.setPen(isEnabled() ? palette().color(QPalette::Link) : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QRect room(x, 0, width() - x, height());
    // A name with line breaks stays on its one line; the tooltip shows it whole.
    QString shown = FCaption;
    shown.replace(u'\r', u' ').replace(u'\n', u' ');
    // A long name is cut at its end with an ellipsis rather than running under the next column.
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(shown, Qt::ElideRight, room.width()));
}

void StartLink::enterEvent(QEnterEvent*)
{
    FHot = true;
    update();
}

void StartLink::leaveEvent(QEvent*)
{
    FHot = false;
    update();
}

void StartLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // the bounds test lets a user drag off to cancel.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(this);
}
