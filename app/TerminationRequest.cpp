/*
 * Cancels visible dialogs, closes the window, then ends the loops if it is gone.
 */
#include "app/TerminationRequest.h"

#include "app/Glowny.h"

#include <QApplication>
#include <QDialog>

void RejectOpenDialogs()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
}

void EndOnTerminationRequest(TfGlowny& Window, const std::function<void()>& ExitLoops)
{
    RejectOpenDialogs();
    Window.mnKoniecTrayClick();
    if (Window.isVisible())
        return;
    // An empty function tests false, so the default argument leads to the application's exit.
    if (ExitLoops)
        ExitLoops();
    else
        QCoreApplication::exit(0);
}
