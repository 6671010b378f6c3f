#pragma once
// Where a popup opens beside a rectangle on screen (a caret, a field): on the asked side
// when it fits, on the opposite side when only that one has room, shifted left so a popup
// opened above or below ends at the edge of the monitor holding the rectangle.

#include <QList>
#include <QRect>
#include <QSize>

#include <functional>

enum TLayoutSide { lsLeft, lsTop, lsRight, lsBottom };

// 0 as a maximum means no limit.
struct TPopupConstraints {
    int MinWidth = 0;
    int MaxWidth = 0;
    int MinHeight = 0;
    int MaxHeight = 0;
};

// The size the popup wants within a width limit; a size with no width or no height means
// there is nothing to show.
using TPopupSizeRequest = std::function<QSize(int WidthLimit)>;

// Monitors: the work areas to choose from, first match wins; Screen: the area used when no
// monitor holds the rectangle's top-left corner (its size only; the point stays as it is).
// False when the size request yields nothing.
bool CalcPopupBounds(const TPopupConstraints& Constraints, TLayoutSide Side, int LeastWidthLimit,
                     const TPopupSizeRequest& SizeRequest, const QRect& AroundRect, const QList<QRect>& Monitors,
                     const QSize& Screen, QRect& Result);

// The same over the screens of the running application (their available geometry).
bool CalcPopupBounds(const TPopupConstraints& Constraints, TLayoutSide Side, int LeastWidthLimit,
                     const TPopupSizeRequest& SizeRequest, const QRect& AroundRect, QRect& Result);
