#include "editing/print/ecSystemPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace ecSystemPrinter {

QPrinter& Printer()
{
    // Never freed: it lives as long as the process, and a printer torn down after the
    // application object may still reach the print system.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

bool PrinterExists()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
    const QPrinter& printer = Printer();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

}  // namespace ecSystemPrinter
