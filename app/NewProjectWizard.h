#pragma once
// The main window's "Nowy projekt" opens the new-project wizard (workspace/TfProjekt.h)
// through the opener registered here, modally, and frees it when it closes.

class WorkspaceHost;

void RegisterNewProjectWizard(WorkspaceHost& Host);
