// The colour palette as the program reaches it: the main window's command (Tools menu and
// the plug-ins' "showcolors"), a document's "[color]" completion and the hints panel's colour swatch.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "workspace/TfPaletaKolorow.h"
#include "workspace/WorkspaceHost.h"

void GlownyDocumentHost::CreatePalette()
{
    FGlowny.WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfPaletaKolorow"), [this](QWidget* owner) {
        TfPaletaKolorow::ShowShared(owner ? owner : &FGlowny);
    });
}

void GlownyDocumentHost::ShowPaletaKolorow(QWidget* Owner)
{
    TfPaletaKolorow::ShowModal(Owner, [](QDialog& palette) { return TfGlowny::ExecDialog(palette); });
}

void GlownyDocumentHost::PaletaKolorowWybierzKolor(QWidget* Owner, const QString& Color)
{
    // The panel lives in the main window: the palette belongs to the window, as the command's does.
    QWidget* owner = Owner ? Owner->window() : nullptr;
    TfPaletaKolorow::ShowShared(owner ? owner : &FGlowny)->WybierzKolor(Color);
}
