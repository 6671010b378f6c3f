#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QDockWidget>

std::unique_ptr<QWidget> MakeMainWindowShot(const QStringList&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto window = std::make_unique<TfGlowny>();
    // A slot with text, as a user who has worked with the program has them.
    window->Schowki.SetText(0, QStringLiteral("Zażółć gęślą jaźń"));
    window->OdswiezSchowki();
    // Nothing of the picture is to be written back into the temporary user folder.
    window->SetExitMode(TfGlowny::ExitForInstaller);
    return window;
}
