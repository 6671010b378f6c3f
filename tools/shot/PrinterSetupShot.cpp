/*
 * Shows the program's printer setup dialog without blocking for an answer.
 */
#include "app/MainPrinter.h"
#include "tools/shot/Shots.h"

#include <QPrintDialog>

QWidget* PrinterSetupShot(const QString&)
{
    QPrintDialog* dialog = CreatePrinterSetupDialog(nullptr);
    dialog->show();
    return dialog;
}
