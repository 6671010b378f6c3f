#pragma once
// The arithmetic of the print preview, apart from its window: how large a page shows on
// screen at a zoom, where the pages of one view stand, how far the view may scroll and
// what the scroll bars say. Sizes are whole screen pixels; every product and quotient
// that scales a size is one multiply-then-divide in 64 bits, rounded to the nearest.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

enum TPreviewZoomMode { zmCustom, zmPageWidth, zmWholePage };
enum TPreviewMode { pm1Page, pm2Pages, pm4Pages };

namespace PreviewGeometry {

// Room left around the pages, and the shadow drawn right of and below each sheet.
inline constexpr QMargins ViewMargin{30, 20, 30, 20};
inline constexpr int ShadowSize = 10;
// The gap between sheets, the same at every zoom.
inline constexpr int PageGap = 15;
// The sheet shown while no printer is attached.
inline constexpr QSize EmptySheet{50, 70};

// Number × Numerator / Denominator in 64 bits, halves away from zero; 0 for a zero
// denominator (a printer that reports no resolution shows no page rather than failing).
int MulDivRound(int Number, int Numerator, int Denominator);

int PagesShown(TPreviewMode Mode);

// A sheet of PageSize printer pixels at Inch pixels per inch, on a screen of ScreenInch.
QSize PageAt100(QPoint PageSize, QPoint Inch, QPoint ScreenInch);
QSize Scaled(QSize Size, int Zoom);
// The pages of one view side by side (two or four) with the gaps between them.
QSize ViewExtent(QSize Page, TPreviewMode Mode);

// Offsets beyond the ends are pulled back; a view smaller than the window is centred,
// which gives a negative offset.
QPoint ClampOffset(QPoint Offset, QSize ScaledView, QSize Client);

// The zoom a mode that follows the window gives; zmCustom keeps Current.
int FitZoom(TPreviewZoomMode ZoomMode, QSize Client, QSize ViewAt100, int Current);

// Where the shown pages stand in the window, in page order (1, 2 or 4 rectangles).
QList<QRect> PageRects(QPoint Offset, QSize ScaledPage, TPreviewMode Mode);

// One scroll bar as a list of positions Min..Max of which Page are seen at once (the
// last position the thumb reaches is Max − Page + 1).
struct TScrollBarSetup {
    bool Visible = false;
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Position = 0;
    friend bool operator==(const TScrollBarSetup&, const TScrollBarSetup&) = default;
};

struct TScrollSetup {
    TScrollBarSetup Horz;
    TScrollBarSetup Vert;
};

// Whole-page zoom counts pages on the vertical bar; the other modes count pixels, and only
// a custom zoom scrolls sideways. Without a printer neither bar is shown.
TScrollSetup ScrollBars(bool HasPrinter, TPreviewZoomMode ZoomMode, TPreviewMode Mode, int Page, int PageCount,
                        QPoint Offset, QSize ScaledView, QSize Client);

}  // namespace PreviewGeometry
