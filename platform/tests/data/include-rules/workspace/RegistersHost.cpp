// include-rules: refused
#include "workspace/WorkspaceHost.h"

TfNarzedzie::TfNarzedzie(WorkspaceHost& Host) : FBefore(nullptr)
{
    // FBefore is null until the registration's result replaces it here.
    FBefore = RegisterWorkspaceHost(&Host);
}
