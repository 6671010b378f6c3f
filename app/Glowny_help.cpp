// The help panel on the bottom page "Pomoc", and the preview window the Help menu's manuals
// open in.

#include "app/Glowny.h"

#include "app/PanelPages.h"
#include "platform/WebView.h"
#include "workspace/CompiledHelpAddress.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"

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
