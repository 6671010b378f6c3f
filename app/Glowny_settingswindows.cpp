// The windows of the program's settings that the main window opens by name: the tool
// variants ("Ustawienia plików" in the Opcje menu) and the outside tools' locations, which
// only the settings window asks for. Both are modal over the main window.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/Okno.h"

#include "workspace/TfUstawieniaNarzedzi.h"
#include "workspace/TfUstawieniaWarianty.h"
#include "workspace/WorkspaceHost.h"

void TfGlowny::CreateSettingsWindowsOpeners()
{
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawieniaWarianty"), [this](QWidget* owner) {
        {
            TfUstawieniaWarianty window(owner ? owner : this);
            ExecDialog(window);
        }
        // The window writes every change at once, also when it is left with Cancel: the open
        // documents list what the file holds now.
        if (FDocumentHost)
            for (TfOkno* okno : FDocumentHost->Windows())
                if (okno && okno->fTypOkna == TfOkno::TypDokument && !okno->fClosing)
                    okno->ReloadVariants();
    });
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawieniaNarzedzi"), [this](QWidget* owner) {
        TfUstawieniaNarzedzi window(owner ? owner : this);
        ExecDialog(window);
    });
}
