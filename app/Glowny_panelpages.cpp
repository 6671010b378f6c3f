// The windows of the docked panels' pages, made the first time their page shows.

#include "app/Glowny.h"
#include "app/PanelPages.h"

#include <QTabWidget>

PanelPages& TfGlowny::PanelPageWindows() { return *FPanelPages; }

void TfGlowny::PCNarzedziaChange(QTabWidget* Sender)
{
    QWidget* page = Sender ? Sender->currentWidget() : nullptr;
    if (!page || !FPanelPages || !FPanelPages->IsRegistered(page->objectName()) ||
        FPanelPages->Window(page->objectName()))
        return;
    MLockWindowUpdate(true);
    Step([&] { FPanelPages->Show(page); });
    MLockWindowUpdate(false);
}

void TfGlowny::ConnectPanelPages()
{
    // The folders panel has its own handler, which comes here too.
    for (QTabWidget* pages : {PCNarzedzia, PCWyniki})
        connect(pages, &QTabWidget::currentChanged, this, [this, pages] { PCNarzedziaChange(pages); });
}

void TfGlowny::ShowCurrentPanelPages()
{
    for (QTabWidget* pages : {PCKatalogi, PCNarzedzia, PCWyniki})
        PCNarzedziaChange(pages);
}
