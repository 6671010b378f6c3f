/*
 * Paints one elided line in place of QLabel's own text drawing. ShownText makes the cut for both
 * the painting and the tool tip, so the two agree on whether anything is hidden.
 */
#include "platform/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

ElidedLabel::ElidedLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent)
{
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::ShownText() const
{
    // The margin lies inside contentsRect, so it comes off both sides; a very narrow label then
    // gets a width of 0, not a negative one.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

bool ElidedLabel::event(QEvent* Event)
{
    // A tool tip set by the owner wins and is left to QLabel.
    if (Event->type() != QEvent::ToolTip || !toolTip().isEmpty())
        return QLabel::event(Event);
    // Plain text, whatever the line holds: a file name is never read as mark-up.
    if (ShownText() != text())
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), text().toHtmlEscaped(), this);
    else
        QToolTip::hideText();
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), ShownText(), foregroundRole());
}
