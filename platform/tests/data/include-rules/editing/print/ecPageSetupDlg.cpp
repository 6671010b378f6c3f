#include "editing/print/ecSyntPrinter.h"

// The page setup dialog's own registration, which the program calls.
void RegisterPageSetupDialog() { TecSyntPrinter::RegisterSetupDialogClass(MakeDialog); }
