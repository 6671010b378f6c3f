#pragma once
// The one printer of the process: pagination reads its metrics, printing draws on it and
// the printer setup dialog configures it. User-interface thread only.

class QPrinter;

namespace ecSystemPrinter {

// Made on first use at the printer's full resolution.
QPrinter& Printer();

// Whether anything can be printed: a printer is installed, or the printer has been
// pointed at a PDF file.
bool PrinterExists();

}  // namespace ecSystemPrinter
