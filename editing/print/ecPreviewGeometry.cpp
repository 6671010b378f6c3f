/*
 * Computes the sizes, offsets, page rectangles and scroll bar values of the preview from plain
 * arguments, without state or a window. A sheet passes through PageAt100, ViewExtent and Scaled;
 * the resulting extent feeds ClampOffset and ScrollBars, whose limits must agree, while PageRects
 * places single scaled sheets at the clamped offset.
 */
#include "editing/print/ecPreviewGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace PreviewGeometry {

int MulDivRound(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0)
        return 0;
    const qint64 product = qint64(Number) * Numerator;
    // Half the divisor is added to the magnitude, because integer division drops the fraction; the
    // sign is put back afterwards. 4960 × 96 / 600: (476160 + 300) / 600 = 794. -5 × 1 / 2: (5 +
    // 1) / 2 = 3, so -3.
    const qint64 half = std::llabs(Denominator) / 2;
    const bool negative = (product < 0) != (Denominator < 0);
    const qint64 magnitude = (std::llabs(product) + half) / std::llabs(Denominator);
    return int(negative ? -magnitude : magnitude);
}

int PagesShown(TPreviewMode Mode)
{
    switch (Mode) {
    case pm2Pages:
        return 2;
    case pm4Pages:
        return 4;
    case pm1Page:
        break;
    }
    return 1;
}

QSize PageAt100(QPoint PageSize, QPoint Inch, QPoint ScreenInch)
{
    return {MulDivRound(PageSize.x(), ScreenInch.x(), Inch.x()), MulDivRound(PageSize.y(), ScreenInch.y(), Inch.y())};
}

QSize Scaled(QSize Size, int Zoom)
{
    return {MulDivRound(Size.width(), Zoom, 100), MulDivRound(Size.height(), Zoom, 100)};
}

QSize ViewExtent(QSize Page, TPreviewMode Mode)
{
    switch (Mode) {
    case pm2Pages:
        return {2 * Page.width() + PageGap, Page.height()};
    case pm4Pages:
        return {2 * Page.width() + PageGap, 2 * Page.height() + PageGap};
    case pm1Page:
        break;
    }
    return Page;
}

QPoint ClampOffset(QPoint Offset, QSize ScaledView, QSize Client)
{
    // For a 794 by 1122 view in a 1000 by 600 window, maxX is 30 + 794 + 30 - 1000 = -146 and maxY
    // is 562. So x becomes -73, which leaves 103 pixels on both sides, and y may run from 0 to
    // 562.
    const int maxX = ViewMargin.left() + ScaledView.width() + ViewMargin.right() - Client.width();
    const int maxY = ViewMargin.top() + ScaledView.height() + ViewMargin.bottom() - Client.height();
    int x = std::min(std::max(Offset.x(), 0), maxX);
    int y = std::min(std::max(Offset.y(), 0), maxY);
    if (maxX < 0)
        x = maxX / 2;
    if (maxY < 0)
        y = maxY / 2;
    return {x, y};
}

int FitZoom(TPreviewZoomMode ZoomMode, QSize Client, QSize ViewAt100, int Current)
{
    if (ZoomMode == zmCustom || ViewAt100.width() <= 0 || ViewAt100.height() <= 0)
        return Current;
    // A 794 by 1122 page in a 1000 by 600 window gives 940 * 100 / 794 = 118 by width and 560 *
    // 100 / 1122 = 49 by height; whole-page zoom takes the smaller, 49.
    const int byWidth = (Client.width() - ViewMargin.left() - ViewMargin.right()) * 100 / ViewAt100.width();
    int zoom = byWidth;
    if (ZoomMode == zmWholePage)
        zoom = std::min(zoom, (Client.height() - ViewMargin.top() - ViewMargin.bottom()) * 100 / ViewAt100.height());
    // A window narrower than its margins still shows a speck of each page, never a
    // negative one.
    return std::max(zoom, 1);
}

QList<QRect> PageRects(QPoint Offset, QSize ScaledPage, TPreviewMode Mode)
{
    // A negative offset, as centring gives, moves the sheets right or down.
    const QRect first(QPoint(ViewMargin.left() - Offset.x(), ViewMargin.top() - Offset.y()), ScaledPage);
    QList<QRect> rects{first};
    if (Mode == pm1Page)
        return rects;
    const QPoint right(ScaledPage.width() + PageGap, 0);
    rects << first.translated(right);
    if (Mode == pm4Pages) {
        const QPoint down(0, ScaledPage.height() + PageGap);
        // Row by row: the painter numbers pages by their place in this list.
        rects << first.translated(down) << first.translated(right + down);
    }
    return rects;
}

TScrollSetup ScrollBars(bool HasPrinter, TPreviewZoomMode ZoomMode, TPreviewMode Mode, int Page, int PageCount,
                        QPoint Offset, QSize ScaledView, QSize Client)
{
    TScrollSetup s;
    if (!HasPrinter)
        return s;
    s.Vert.Visible = true;
    const int fullHeight = ViewMargin.top() + ScaledView.height() + ViewMargin.bottom();
    switch (ZoomMode) {
    case zmWholePage:
        // Max is the last page and Page the sheets per view; the horizontal bar keeps its hidden
        // default.
        s.Vert = {true, 1, PageCount, PagesShown(Mode), Page};
        break;
    case zmCustom:
        // Max is the last pixel, hence the -1: 854 pixels in a window 500 wide give 853 - 500 + 1
        // = 354, the same limit as ClampOffset's.
        s.Horz = {true, 0, ViewMargin.left() + ScaledView.width() + ViewMargin.right() - 1, Client.width(),
                  Offset.x()};
        s.Vert = {true, 0, fullHeight - 1, Client.height(), Offset.y()};
        break;
    case zmPageWidth:
        s.Vert = {true, 0, fullHeight, Client.height(), Offset.y()};
        break;
    }
    return s;
}

}  // namespace PreviewGeometry
