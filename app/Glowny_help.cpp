// The help panel on the bottom page "Pomoc", the preview window the Help menu's manuals open
// in, the program's own help pages, F1, and the browser for addresses.

#include "app/Glowny.h"

#include "app/BrowserOpener.h"
#include "app/DockAreas.h"
#include "app/DocumentDocumentation.h"
#include "app/PanelPages.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"
#include "platform/WebView.h"
#include "workspace/CompiledHelpAddress.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QShortcutEvent>
#include <QTabWidget>


void TfGlowny::CreateHelpWindows()
{
    PanelPageWindows().Register(QStringLiteral("pgPomoc"), [this](QWidget*) {
        auto* pomoc = new TfPomoc;
        fPomoc = pomoc;
        return pomoc;
    });
    // Without a web view no manual could be shown inside, and its item stays hidden.
    if (WebViewAvailable())
        RegisterHelpPageOpener([this](const QString& File, const QString& Page) { OpenHelpPage(File, Page); });
}

TfPodglad* TfGlowny::PodgladWindow()
{
    if (!fPodglad)
        fPodglad = new TfPodglad(this);
    return fPodglad;
}

void TfGlowny::OpenHelpPage(const QString& File, const QString& Page)
{
    // A compiled help file has pages inside; a plain page is shown as it is.
    const QString file = File.trimmed();
    const QUrl url = HelpPageAddress(file, Page);
    if (!url.isValid())
        return;
    const QString start = IsCompiledHelpFile(file) ? CompiledHelpAddress(file, Page) : file;
    PodgladWindow()->ShowPage(url, start, start);
}

namespace {

const QString kHelpIndex = QStringLiteral("data/help/index.html");

// The languages whose words F1 looks up in their documentation.
bool HasWordHelp(const QString& Language)
{
    return Language == u"php" || Language == u"html" || Language == u"css" || Language == u"javascript";
}

// Marks the help action's run while its key delivers it, so that the key asks for context
// help while a click on the menu item shows the program's help. The action still runs as
// every other one does (its triggered signal, its enabled state).
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QObject* Parent, bool& ByKey) : QObject(Parent), FByKey(ByKey) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::Shortcut)
            return QObject::eventFilter(Watched, Event);
        FByKey = true;
        Watched->event(Event);
        FByKey = false;
        return true;
    }

private:
    bool& FByKey;
};

}  // namespace

void TfGlowny::WatchHelpKey(QAction* Action)
{
    Action->installEventFilter(new HelpKeyFilter(Action, FHelpByKey));
}

TfPomoc* TfGlowny::ShowHelpPanel()
{
    // Without a web view the panel could only stay blank: callers open the browser instead.
    if (!WebViewAvailable())
        return nullptr;
    if (PCWyniki->indexOf(pgPomoc) < 0)
        return nullptr;
    if (PCWyniki->currentWidget() != pgPomoc)
        PCWyniki->setCurrentWidget(pgPomoc);
    // A panel folded away or closed is brought back, so the page can be seen.
    if (!panelWynikow->isFloating()) {
        const Qt::DockWidgetArea side = dockWidgetArea(panelWynikow);
        if (PanelSides().IsFolded(side))
            PanelSides().SetFolded(side, false);
    }
    panelWynikow->show();
    PCNarzedziaChange(PCWyniki);
    TfPomoc* pomoc = fPomoc;
    return pomoc && pomoc->Podglad ? pomoc : nullptr;
}

void TfGlowny::ShowProgramHelp()
{
    const QString index = Folders().programFolder + kHelpIndex;
    if (!QFileInfo(index).isFile()) {
        ShowMessageError(QStringLiteral("Pomoc nie jest dostępna: brak pliku %1.").arg(QDir::toNativeSeparators(index)));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(index);
    if (TfPomoc* pomoc = ShowHelpPanel()) {
        // The pages have no online copy: both start pages are the index.
        pomoc->URL = index;
        pomoc->URLONLINE = index;
        pomoc->Podglad->Navigate(url);
        return;
    }
    OpenAddress(url);
}

void TfGlowny::ContextHelp()
{
    auto* okno = qobject_cast<TfOkno*>(ActiveOkno());
    // Only a key pressed in the document asks about its text; in a panel or a dialog, or
    // with no document, the program's help is the answer.
    QWidget* focus = QApplication::focusWidget();
    if (okno && okno->Edytor && focus && (focus == okno || okno->isAncestorOf(focus))) {
        TSyntMemoCore* core = okno->Edytor->Core();
        const QString language = okno->LanguageKeyAt(core->CaretStrPos());
        const QString word = DocumentationWord(core->SelText(), core->Text(), core->CaretStrPos());
        if (HasWordHelp(language) && !word.isEmpty()) {
            LookUpWord(okno, language, word);
            return;
        }
    }
    ShowProgramHelp();
}

void TfGlowny::OpenAddress(const QUrl& Url)
{
    if (OtworzAdres) {
        OtworzAdres(Url);
        return;
    }
    OpenInBrowser(Url, this, [this, Url](const QString& failure) {
        if (failure.isEmpty())
            return;
        ShowMessageError(QStringLiteral("Nie udało się otworzyć w przeglądarce adresu:\n%1\n\nPowód: %2.")
                             .arg(Url.toString(QUrl::FullyEncoded), failure));
    });
}
