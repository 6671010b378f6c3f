/*
 * Start hands the address of the caller's services to RegisterAppServices.
 */
#include "workspace/TfCzekac.h"
#include "remote/ftp/FtpSession.h"

void Start(AppServices& services) { RegisterAppServices(&services); }
