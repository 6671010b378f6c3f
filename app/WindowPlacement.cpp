#include "app/WindowPlacement.h"

#include <algorithm>

QRect FitPlacement(int left, int top, int width, int height, const QList<QRect>& available, const QRect& primary,
                   const QSize& minimum)
{
    // Far beyond any desktop, yet small enough that corners computed from it cannot
    // overflow; a negative or zero size turns into the minimum, not an inverted rectangle.
    constexpr int limit = 1 << 24;
    QRect rect(std::clamp(left, -limit, limit), std::clamp(top, -limit, limit),
               std::clamp(width, std::max(minimum.width(), 1), limit),
               std::clamp(height, std::max(minimum.height(), 1), limit));

    const QRect* screen = nullptr;
    qint64 best = 0;
    for (const QRect& area : available) {
        const QRect common = area.intersected(rect);
        const qint64 size = qint64(common.width()) * common.height();
        if (size > best) {
            best = size;
            screen = &area;
        }
    }
    const QRect target = screen ? *screen : primary;
    if (target.isEmpty())
        return rect;
    rect.setWidth(std::clamp(rect.width(), std::min(minimum.width(), target.width()), target.width()));
    rect.setHeight(std::clamp(rect.height(), std::min(minimum.height(), target.height()), target.height()));
    if (!screen)
        rect.moveCenter(target.center());
    return rect;
}
