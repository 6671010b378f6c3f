// The windows of the program's settings that the main window opens by name: the tool
// variants ("Ustawienia plików" in the Opcje menu) and the outside tools' locations, which
// only the settings window asks for. Both are modal over the main window.

#include "app/Glowny.h"

#include "workspace/TfUstawieniaNarzedzi.h"
#include "workspace/TfUstawieniaWarianty.h"
#include "workspace/WorkspaceHost.h"

void TfGlowny::CreateSettingsWindowsOpeners()
{
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawieniaWarianty"), [this](QWidget* owner) {
        TfUstawieniaWarianty window(owner ? owner : this);
        ExecDialog(window);
    });
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawieniaNarzedzi"), [this](QWidget* owner) {
        TfUstawieniaNarzedzi window(owner ? owner : this);
        ExecDialog(window);
    });
}
