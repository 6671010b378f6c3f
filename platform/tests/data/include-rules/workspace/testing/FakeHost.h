/*
 * Registers itself on construction and, on destruction, registers whatever that call returned.
 */
#include "workspace/WorkspaceHost.h"

struct FakeHost : WorkspaceHost {
    FakeHost() : FPrevious(RegisterWorkspaceHost(this)) {}
    ~FakeHost() override { RegisterWorkspaceHost(FPrevious); }
    WorkspaceHost* FPrevious;
};
