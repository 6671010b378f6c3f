/*
 * Fills in the printer metrics either from fixed A4 values or from the system printer, then
 * derives the unprintable borders and reads the screen resolution the same way for both.
 */
#include "editing/print/ecPrinterInfo.h"

#include "editing/print/ecSystemPrinter.h"
#include "platform/TextMeasure.h"

#include <QPageLayout>
#include <QPrinter>

// Passing true skips the test for a system printer, so construction does not touch one.
TecPrinterInfo::TecPrinterInfo() { Update(poPortrait, true); }

void TecPrinterInfo::Update(TPrinterOrientation Orientation, bool DoInit)
{
    if (DoInit || !ecSystemPrinter::PrinterExists()) {
        // An A4 sheet at 600 dpi with the unprintable border of a common laser printer.
        Inch = QPoint(600, 600);
        if (Orientation == poPortrait) {
            Offset = QPoint(130, 150);
            PageSize = QPoint(4960, 7015);
            PrintSize = QPoint(4676, 6744);
        } else {
            Offset = QPoint(151, 110);
            PageSize = QPoint(7015, 4960);
            PrintSize = QPoint(6714, 4702);
        }
    } else {
        QPrinter& printer = ecSystemPrinter::Printer();
        // Set before the rectangles are read, since they depend on it. It also changes the shared
        // printer object, not just this record.
        printer.setPageOrientation(Orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        Inch = QPoint(printer.logicalDpiX(), printer.logicalDpiY());
        const QRect sheet = printer.paperRect(QPrinter::DevicePixel).toRect();
        const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
        // Taken relative to the sheet, so it holds even if the sheet's rectangle does not start at
        // 0,0.
        Offset = area.topLeft() - sheet.topLeft();
        PageSize = QPoint(sheet.width(), sheet.height());
        PrintSize = QPoint(area.width(), area.height());
    }
    MinMargin.Left = Offset.x();
    MinMargin.Top = Offset.y();
    // Right and Bottom are border widths here, not edge positions, so Width() and Height() of
    // MinMargin have no meaning. Default portrait: 4960 - 4676 - 130 = 154.
    MinMargin.Right = PageSize.x() - PrintSize.x() - Offset.x();
    MinMargin.Bottom = PageSize.y() - PrintSize.y() - Offset.y();
    const int screen = TTextMeasure::PixelsPerInch(nullptr);
    ScreenInch = QPoint(screen, screen);
}
