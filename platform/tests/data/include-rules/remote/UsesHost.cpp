#include "workspace/WorkspaceHost.h"
#include "workspace/testing/FakeWorkspaceHost.h"
