#include "editor/QuietScrollBar.h"

#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSlider>

QuietScrollBar::QuietScrollBar(Qt::Orientation Orientation, QWidget* Parent) : QScrollBar(Orientation, Parent) {}

QuietScrollBar::Look QuietScrollBar::Current() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look look;
    look.Handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // The arrows may be drawn disabled at either end.
    look.AtMinimum = value() <= minimum();
    look.AtMaximum = value() >= maximum();
    return look;
}

void QuietScrollBar::SetAll(int Minimum, int Maximum, int Page, int Position)
{
    {
        // Each setter alone would repaint, also for a state in between that is never seen.
        FSettingAll = true;
        const auto done = qScopeGuard([this] { FSettingAll = false; });
        setRange(Minimum, Maximum);
        setPageStep(Page);
        setValue(Position);
    }
    if (!FHasPainted || Current() != FPainted)
        update();
}

void QuietScrollBar::sliderChange(SliderChange Change)
{
    if (FSettingAll)
        return;
    QScrollBar::sliderChange(Change);
}

void QuietScrollBar::paintEvent(QPaintEvent* Event)
{
    FPainted = Current();
    FHasPainted = true;
    QScrollBar::paintEvent(Event);
}
