#include "app/NewProjectWizard.h"

#include "app/Glowny.h"
#include "workspace/AndroidProjectDialog.h"
#include "workspace/TfAndroidProjekt.h"
#include "workspace/TfProjekt.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>

void RegisterNewProjectWizard(WorkspaceHost& Host)
{
    Host.RegisterWindowOpener(QStringLiteral("TfProjekt"), [](QWidget* owner) {
        TfProjekt window(owner);
        TfGlowny::ExecDialog(window);
    });
    // Shown over the wizard, which is the modal window while it creates the project.
    RegisterAndroidProjectDialog([](const QString& name, const QString& folder) {
        TfAndroidProjekt dialog(QApplication::activeModalWidget());
        dialog.NM = name;
        dialog.PT = folder;
        TfGlowny::ExecDialog(dialog);
    });
}
