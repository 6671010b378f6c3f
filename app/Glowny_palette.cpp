// The colour palette as the program reaches it: the main window's command (Tools menu, the
// HTML toolbar and the plug-ins' "showcolors"), a document's "[color]" completion and the
// hints panel's colour swatch.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/ToolIcons.h"
#include "platform/Action.h"
#include "workspace/TfPaletaKolorow.h"
#include "workspace/WorkspaceHost.h"

#include <QToolBar>

void GlownyDocumentHost::CreatePalette()
{
    FGlowny.WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfPaletaKolorow"), [this](QWidget* owner) {
        TfPaletaKolorow::ShowShared(owner ? owner : &FGlowny);
    });
    // A picture of the toolbar's own size: a text button would make the bar taller than its
    // neighbours.
    if (auto* palette = FGlowny.ActionList->findChild<TAction*>(QStringLiteral("acPaletaKolorow"));
        palette && FGlowny.toolBarHTML) {
        palette->Action()->setIcon(ToolIcon(QStringLiteral("palette")));
        FGlowny.toolBarHTML->addAction(palette->Action());
    }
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
