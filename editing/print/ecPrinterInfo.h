#pragma once
// The device metrics printing lays pages out with: resolution, sheet, printable area and
// the border the printer cannot print on. Without a printer (or when asked to) they are
// those of an A4 sheet at 600 dpi, so pagination and preview work on any machine.
//
// Positions are device pixels of the printer. Rectangles keep the four edges, right and
// bottom exclusive, the way page geometry is computed; ToQRect converts for drawing.

#include <QPoint>
#include <QRect>

enum TPrinterOrientation { poPortrait, poLandscape };

struct TPrintRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    friend bool operator==(const TPrintRect&, const TPrintRect&) = default;
};

class TecPrinterInfo {
public:
    // The default A4 portrait metrics.
    TecPrinterInfo();

    // DoInit, or no printer at all: the default metrics of an A4 sheet at 600 dpi in the
    // given orientation. Otherwise the system printer's, read in that orientation. The
    // minimal margins are derived and the screen's resolution read in both cases.
    void Update(TPrinterOrientation Orientation, bool DoInit);

    QPoint Inch;       // pixels per inch, X and Y
    QPoint Offset;     // of the printable area from the sheet's top-left corner
    QPoint PageSize;   // the sheet
    QPoint PrintSize;  // the printable area
    // The unprintable border on each side.
    TPrintRect MinMargin;
    QPoint ScreenInch;  // pixels per inch of the screen
};
