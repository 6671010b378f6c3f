#include "document/Okno.h"
#include "workspace/WorkspaceHost.h"
