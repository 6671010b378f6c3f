/*
 * Places a popup beside a rectangle: finds the monitor holding the rectangle's top-left corner,
 * works out how wide the popup may be, asks the caller for a size within that width, then settles
 * side and position. The arithmetic runs relative to that monitor and is moved back to screen
 * coordinates at the end. The shorter overload gathers the application's screens and hands them to
 * the full one. Result is written only on success.
 */
#include "editing/popups/ecPopupBounds.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

bool CalcPopupBounds(const TPopupConstraints& Constraints, TLayoutSide Side, int LeastWidthLimit,
                     const TPopupSizeRequest& SizeRequest, const QRect& AroundRect, const QList<QRect>& Monitors,
                     const QSize& Screen, QRect& Result)
{
    const QPoint corner = AroundRect.topLeft();
    const QRect* monitor = nullptr;
    for (const QRect& m : Monitors)
        if (m.contains(corner)) {
            monitor = &m;
            break;
        }
    const int W = monitor ? monitor->width() : Screen.width();
    const int H = monitor ? monitor->height() : Screen.height();
    int x = monitor ? corner.x() - monitor->left() : corner.x();
    int y = monitor ? corner.y() - monitor->top() : corner.y();
    const bool vertical = Side == lsTop || Side == lsBottom;

    // Above or below, the popup may run from the rectangle's left edge to the monitor's right
    // edge; beside it, the wider of the two free strips counts. With W 1920 and x 1800 the
    // vertical case leaves 120.
    int limit = vertical ? W - x : std::max(x, W - x - AroundRect.width());
    limit = std::max(limit, LeastWidthLimit);
    if (Constraints.MaxWidth > 0)
        limit = std::min(limit, Constraints.MaxWidth);
    // Applied last, so MinWidth wins over a smaller MaxWidth.
    limit = std::max(limit, Constraints.MinWidth);

    QSize size = SizeRequest ? SizeRequest(limit) : QSize();
    if (size.width() == 0 || size.height() == 0)
        return false;
    int width = size.width();
    int height = size.height();
    if (Constraints.MaxWidth > 0)
        width = std::min(width, Constraints.MaxWidth);
    width = std::max(width, Constraints.MinWidth);
    if (Constraints.MaxHeight > 0)
        height = std::min(height, Constraints.MaxHeight);
    height = std::max(height, Constraints.MinHeight);

    if (vertical) {
        // The side changes only when the asked one is short and the opposite has room. With H
        // 1080, y 1000, a rectangle 20 high and a popup 200 high, 1220 passes 1080, so lsBottom
        // becomes lsTop. When both are short the asked side stays.
        const bool shortAbove = y < height;
        const bool shortBelow = y + AroundRect.height() + height > H;
        if (Side == lsBottom && shortBelow && !shortAbove)
            Side = lsTop;
        else if (Side == lsTop && shortAbove && !shortBelow)
            Side = lsBottom;
        if (x + width > W)
            x = std::max(0, W - width);
    } else {
        const bool shortLeft = x < width;
        const bool shortRight = x + AroundRect.width() + width > W;
        if (Side == lsRight && shortRight && !shortLeft)
            Side = lsLeft;
        else if (Side == lsLeft && shortLeft && !shortRight)
            Side = lsRight;
    }

    if (monitor) {
        x += monitor->left();
        y += monitor->top();
    }
    QPoint at;
    switch (Side) {
    case lsBottom:
        at = QPoint(x, y + AroundRect.height());
        break;
    case lsTop:
        at = QPoint(x, y - height);
        break;
    case lsRight:
        at = QPoint(x + AroundRect.width(), y);
        break;
    case lsLeft:
        at = QPoint(x - width, y);
        break;
    }
    Result = QRect(at, QSize(width, height));
    return true;
}

bool CalcPopupBounds(const TPopupConstraints& Constraints, TLayoutSide Side, int LeastWidthLimit,
                     const TPopupSizeRequest& SizeRequest, const QRect& AroundRect, QRect& Result)
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.append(screen->availableGeometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize screen = primary ? primary->size() : QSize(1024, 768);
    return CalcPopupBounds(Constraints, Side, LeastWidthLimit, SizeRequest, AroundRect, monitors, screen, Result);
}
