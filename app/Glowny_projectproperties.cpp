// The project properties window as the main window opens it: from "Właściwości projektu"
// in the Projekt menu and from the project page's toolbar, modally, while a project is open.

#include "app/Glowny.h"

#include "workspace/TfWlasciwosciProjektu.h"
#include "workspace/WorkspaceHost.h"

void TfGlowny::CreateProjectPropertiesOpener()
{
    // acWlasciwosciProjektuExecute refreshes the project's FTP buttons once it is closed.
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfWlasciwosciProjektu"), [this](QWidget* owner) {
        if (!ProjektFile())
            return;
        TfWlasciwosciProjektu window(owner ? owner : this);
        ExecDialog(window);
    });
}
