// include-rules: refused
#include "editing/print/ecSyntPrinter.h"

// The empty braces pass a default value instead of a dialog.
void UsePlainSetup() { TecSyntPrinter::RegisterSetupDialogClass({}); }
