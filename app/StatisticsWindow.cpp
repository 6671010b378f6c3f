/*
 * Registers an opener that builds the window on its own stack and returns only after ExecDialog
 * has finished.
 */
#include "app/StatisticsWindow.h"

#include "app/Glowny.h"
#include "workspace/TfWlasciwosci.h"
#include "workspace/WorkspaceHost.h"

void RegisterStatisticsWindow(WorkspaceHost& Host)
{
    Host.RegisterWindowOpener(QStringLiteral("TfWlasciwosci"), [](QWidget* owner) {
        TfWlasciwosci window(owner);
        TfGlowny::ExecDialog(window);
    });
}
