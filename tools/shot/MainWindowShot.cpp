#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>

QWidget* MainWindowShot(const QString& file)
{
    if (ShotSwitch(QStringLiteral("restore")))
        return MainRestoreShot(file);
    if (ShotSwitch(QStringLiteral("variants")))
        return MainVariantsShot(file);
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    // A slot with text, as a user who has worked with the program has them.
    window->Schowki.SetText(0, QStringLiteral("Zażółć gęślą jaźń"));
    window->OdswiezSchowki();
    // A first start keeps the panels' sides folded; the picture shows them opened.
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    // Nothing of the picture is written back, not even into the temporary folders.
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1280, 800);
    window->show();
    return window;
}
