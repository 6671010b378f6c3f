#include "platform/AppServices.h"

// Declaring and defining a registration is no call of it, nor is a comment naming
// RegisterUserPrompt(this), nor a function whose name only begins like one.
AppServices* RegisterAppServices(AppServices* services);
inline SecretStore* RegisterSecretStore(SecretStore* store) { return std::exchange(g_store, store); }
static void RegisterSetupDialogClass(TPageSetupDialogClass DialogClass);
void TecSyntPrinter::RegisterSetupDialogClass(TPageSetupDialogClass DialogClass)
const int pending = RegisterAppServicesLater(1);
