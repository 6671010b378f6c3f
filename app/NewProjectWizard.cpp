#include "app/NewProjectWizard.h"

#include "app/Glowny.h"
#include "workspace/TfProjekt.h"
#include "workspace/WorkspaceHost.h"

void RegisterNewProjectWizard(WorkspaceHost& Host)
{
    Host.RegisterWindowOpener(QStringLiteral("TfProjekt"), [](QWidget* owner) {
        TfProjekt window(owner);
        TfGlowny::ExecDialog(window);
    });
}
