// The hints panel on the results page "Podpowiedzi", which the current document's refresh
// timer feeds.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/PanelPages.h"
#include "document/TfPodpowiedzi.h"

#include <QTabWidget>

void GlownyDocumentHost::CreateHintsPanel(PanelPages& Pages)
{
    Pages.Register(QStringLiteral("pgPodpowiedzi"), [this](QWidget*) {
        auto* panel = new TfPodpowiedzi(this);
        FPodpowiedzi = panel;
        return panel;
    });
}

bool GlownyDocumentHost::PodpowiedziActive() const
{
    const QWidget* page = FGlowny.PCWyniki ? FGlowny.PCWyniki->currentWidget() : nullptr;
    return page && page->objectName() == u"pgPodpowiedzi";
}

TfPodpowiedzi* GlownyDocumentHost::fPodpowiedzi() const { return FPodpowiedzi; }
