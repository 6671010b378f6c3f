#pragma once
// Where a stored window placement may go on the screens there are now. The settings may
// come from another monitor set-up (a screen since removed, a smaller resolution) or be
// damaged; the window must still open whole, reachable and of a usable size.

#include <QList>
#include <QRect>
#include <QSize>

// The stored rectangle (any four integers) made usable: its size kept between minimum and
// the available area of the screen it lands on; a rectangle that meets no screen's
// available area is centred on the primary one. A rectangle on a screen otherwise stays
// where it was, even partly off it, as the user may have put it there.
QRect FitPlacement(int left, int top, int width, int height, const QList<QRect>& available, const QRect& primary,
                   const QSize& minimum);
