// The two pickers a document opens: the symbol table (command 2000 of its context menu)
// and the font list (the "[font]" completion entry).

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "workspace/TfCzcionka.h"
#include "workspace/TfWstawSymbol.h"

#include <memory>

void GlownyDocumentHost::ShowSymbolTable()
{
    // One window for all documents, owned by the one that asked first; it frees itself
    // when closed, and goes with that document.
    if (!FWstawSymbol)
        FWstawSymbol = new TfWstawSymbol(qobject_cast<QWidget*>(FGlowny.lastOkno.data()));
    FWstawSymbol->show();
    FWstawSymbol->raise();
    FWstawSymbol->activateWindow();
}

void GlownyDocumentHost::ShowCzcionka(QWidget* Owner)
{
    // A new list each time, freed when it is closed.
    const auto list = std::make_unique<TfCzcionka>(Owner);
    list->exec();
}
