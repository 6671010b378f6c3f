#include "workspace/TfCzekac.h"
#include "remote/ftp/FtpSession.h"
