#include "app/StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

StatusPanel::StatusPanel(const QString& Text, int Width, QWidget* Parent, int Least)
    : QLabel(Text, Parent), FWidth(Width), FLeast(Least)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString StatusPanel::ShownText() const
{
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

QSize StatusPanel::sizeHint() const { return {FWidth, QLabel::sizeHint().height()}; }

QSize StatusPanel::minimumSizeHint() const
{
    return {std::min(FWidth, FLeast), QLabel::minimumSizeHint().height()};
}

bool StatusPanel::event(QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip || !toolTip().isEmpty())
        return QLabel::event(Event);
    // Plain text, whatever the message holds: a file name is never read as mark-up.
    if (ShownText() != text())
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), text().toHtmlEscaped(), this);
    else
        QToolTip::hideText();
    return true;
}

void StatusPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), ShownText(), foregroundRole());
}
