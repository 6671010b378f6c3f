#pragma once
// The main window's "Nowy projekt" opens the new-project wizard (workspace/TfProjekt.h)
// through the opener registered here, modally, and frees it when it closes; the Android
// project dialog the wizard hands over to is registered with it.

class WorkspaceHost;

void RegisterNewProjectWizard(WorkspaceHost& Host);
