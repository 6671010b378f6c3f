#pragma once
// The main window's printer of documents: one for the whole program, handed the active
// document's editor whenever a document window is activated.

#include "editing/print/ecSyntPrinter.h"

class QObject;

// Made with the program's page settings: half-inch margins, the title at the top right,
// date and time and the page number at the bottom, line numbers on the left.
TecSyntPrinter* CreateMainPrinter(QObject* Owner);

class QPrintDialog;
class QWidget;

// The printer setup dialog over the process's printer, the one every printout uses.
QPrintDialog* CreatePrinterSetupDialog(QWidget* Parent);
// Shows it modally; true when confirmed.
bool ExecutePrinterSetup(QWidget* Parent);
