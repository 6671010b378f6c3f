/*
 * Reports fixed widths to the layout and takes the heights from QLabel.
 */
#include "app/StatusPanel.h"

#include <algorithm>

StatusPanel::StatusPanel(const QString& Text, int Width, QWidget* Parent, int Least)
    : ElidedLabel(Text, Parent), FWidth(Width), FLeast(Least)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize StatusPanel::sizeHint() const { return {FWidth, QLabel::sizeHint().height()}; }

QSize StatusPanel::minimumSizeHint() const
{
    // A panel asking for 20 with a least of 24 reports 20, never more than its hint.
    return {std::min(FWidth, FLeast), QLabel::minimumSizeHint().height()};
}
