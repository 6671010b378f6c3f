// "Szukaj w dokumentacji": the word at the caret looked up in the documentation of the
// document's language, shown on the help panel of the page "Pomoc".

#include "app/DocumentDocumentation.h"
#include "app/DockAreas.h"
#include "app/Glowny.h"
#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/WebView.h"
#include "workspace/CompiledHelpAddress.h"
#include "workspace/TfPomoc.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QTabWidget>

namespace {

// The compiled HTML course in the program folder, and the online reference the help panel's
// "Wersja online" opens beside it.
const QString kHtmlCourseFolder = QStringLiteral("data/sfiles/html/");
const QString kHtmlCourse = QStringLiteral("kurs_html.chm");
const QString kXhtmlReferenceOnline = QStringLiteral("https://developer.mozilla.org/pl/docs/Web/HTML/Element");

}  // namespace

void TfGlowny::CreateDocumentationAction()
{
    acDokumentacja = new TAction(ActionList);
    acDokumentacja->setObjectName(QStringLiteral("acDokumentacja"));
    acDokumentacja->SetCaption(QStringLiteral("Szukaj w dokumentacji"));
    acDokumentacja->OnExecute = [this](TAction*) { acDokumentacjaExecute(); };
    // Enabled for good: the document's context menu, its one place, shows it only where the
    // document's language has documentation, and the command itself stops without a
    // document. No update rule: the idle pass still runs while the window is torn down.
    acDokumentacja->SetEnabled(true);
    FCommandActions.insert(acDokumentacja->objectName(), acDokumentacja);
}

void TfGlowny::acDokumentacjaExecute()
{
    auto* okno = qobject_cast<TfOkno*>(ActiveOkno());
    if (!okno || !okno->Edytor)
        return;
    TSyntMemoCore* core = okno->Edytor->Core();
    QString word = DocumentationWord(core->SelText(), core->Text(), core->CaretStrPos());
    if (word.isEmpty())
        return;

    QWidget* page = PCWyniki->findChild<QWidget*>(QStringLiteral("pgPomoc"));
    if (!page)
        return;
    if (PCWyniki->currentWidget() != page)
        PCWyniki->setCurrentWidget(page);
    // A panel folded away or closed is brought back, so the page can be seen.
    if (!panelWynikow->isFloating()) {
        const Qt::DockWidgetArea side = dockWidgetArea(panelWynikow);
        if (PanelSides().IsFolded(side))
            PanelSides().SetFolded(side, false);
    }
    panelWynikow->show();
    PCNarzedziaChange(PCWyniki);
    TfPomoc* pomoc = fPomoc;
    if (!pomoc || !pomoc->Podglad)
        return;

    const QString language = okno->fSyntaxLocal;
    TWariantyConfigFile* variant = okno->fWarianty.get();
    if (language == u"php" && variant && variant->Wariant() >= 0) {
        if (!word.startsWith(QStringLiteral("function.")))
            word = QStringLiteral("function.") + word + QStringLiteral(".html");
        variant->GetConfigFile(true, true);
        pomoc->URL = variant->DostosujPath(variant->edocument(), okno->fFileName, word);
        pomoc->URLONLINE = variant->DostosujPath(variant->edocument_url(), okno->fFileName, word);
        const QString shown = variant->DostosujPath(variant->edocument_format(), okno->fFileName, word);
        if (!shown.trimmed().isEmpty())
            pomoc->Podglad->Navigate(WebAddress(shown));
        return;
    }

    const QString folder = Folders().programFolder + kHtmlCourseFolder;
    QString table;
    if (language == u"html")
        table = folder + QStringLiteral("help_control1.ini");
    else if (language == u"css")
        table = folder + QStringLiteral("help_control4.ini");
    if (table.isEmpty() || !QFileInfo(table).isFile())
        return;
    QString lookedUp = word;
    try {
        lookedUp = TMemIniFile(table).ReadString(QStringLiteral("zamienniki"), word, word);
    } catch (const Exception&) {
        // An unreadable table names no other page: the word is the page.
    }
    const QString course = folder + kHtmlCourse;
    pomoc->URL = CompiledHelpAddress(course, QStringLiteral("index.htm"));
    pomoc->URLONLINE = kXhtmlReferenceOnline;
    pomoc->Podglad->Navigate(QUrl(CompiledHelpAddress(course, lookedUp)));
}
