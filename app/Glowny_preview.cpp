// "Dokument/Podgląd": the active document between its text and its preview page.

#include "app/Glowny.h"

#include "document/Okno.h"
#include "platform/Action.h"

#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The document whose preview the command switches: an editor embedded in a document's side
// page stands for that document.
TfOkno* PreviewedDocument(QObject* active)
{
    auto* okno = qobject_cast<TfOkno*>(active);
    if (okno && okno->fTypOkna == TfOkno::TypOsadzony)
        okno = okno->fParent;
    if (!okno || !okno->PCD->isTabVisible(okno->PCD->indexOf(okno->pgPodglad)))
        return nullptr;
    return okno;
}

}  // namespace

void TfGlowny::CreatePreviewAction()
{
    acPrzelaczDokPod = new TAction(ActionList);
    acPrzelaczDokPod->setObjectName(QStringLiteral("acPrzelaczDokPod"));
    acPrzelaczDokPod->SetCaption(QStringLiteral("Dokument/Podgląd"));
    acPrzelaczDokPod->OnExecute = [this](TAction*) { acPrzelaczDokPodExecute(); };
    mnDokument->addSeparator();
    mnDokument->addAction(acPrzelaczDokPod->Action());
}

void TfGlowny::acPrzelaczDokPodExecute()
{
    TfOkno* okno = PreviewedDocument(ActiveOkno());
    if (!okno)
        return;
    // The page control's own change handler runs only for the user's clicks on its tabs.
    {
        const QSignalBlocker block(okno->PCD);
        okno->PCD->setCurrentWidget(okno->PCD->currentWidget() == okno->pgDokument ? okno->pgPodglad : okno->pgDokument);
    }
    okno->PCDChange(okno->PCD);
}
