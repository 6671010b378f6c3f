// "Szukaj w dokumentacji" and F1: the word at the caret looked up in the documentation of the
// document's language, shown on the help panel of the page "Pomoc" or, online, in the browser.

#include "app/DocumentDocumentation.h"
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

#include <QFileInfo>

#include <optional>

namespace {

// The compiled HTML course in the program folder, and the online reference the help panel's
// "Wersja online" opens beside it.
const QString kHtmlCourseFolder = QStringLiteral("data/sfiles/html/");
const QString kHtmlCourse = QStringLiteral("kurs_html.chm");
const QString kXhtmlReferenceOnline = QStringLiteral("https://developer.mozilla.org/pl/docs/Web/HTML/Element");

// What the help panel shows for a word: its two start pages and the page itself (empty when
// the documentation names none). Unset when the language has no local documentation.
struct LocalPage {
    QString url;
    QString online;
    QUrl shown;
};

std::optional<LocalPage> LocalDocumentationPage(TfOkno* Okno, const QString& Language, QString Word)
{
    TWariantyConfigFile* variant = Okno->fWarianty.get();
    if (Language == u"php" && variant && variant->Wariant() >= 0) {
        if (!Word.startsWith(QStringLiteral("function.")))
            Word = QStringLiteral("function.") + Word + QStringLiteral(".html");
        variant->GetConfigFile(true, true);
        LocalPage page;
        page.url = variant->DostosujPath(variant->edocument(), Okno->fFileName, Word);
        page.online = variant->DostosujPath(variant->edocument_url(), Okno->fFileName, Word);
        const QString shown = variant->DostosujPath(variant->edocument_format(), Okno->fFileName, Word);
        if (!shown.trimmed().isEmpty())
            page.shown = WebAddress(shown);
        return page;
    }

    const QString folder = Folders().programFolder + kHtmlCourseFolder;
    QString table;
    if (Language == u"html")
        table = folder + QStringLiteral("help_control1.ini");
    else if (Language == u"css")
        table = folder + QStringLiteral("help_control4.ini");
    if (table.isEmpty() || !QFileInfo(table).isFile())
        return std::nullopt;
    QString lookedUp = Word;
    try {
        lookedUp = TMemIniFile(table).ReadString(QStringLiteral("zamienniki"), Word, Word);
    } catch (const Exception&) {
        // An unreadable table names no other page: the word is the page.
    }
    const QString course = folder + kHtmlCourse;
    LocalPage page;
    page.url = CompiledHelpAddress(course, QStringLiteral("index.htm"));
    page.online = kXhtmlReferenceOnline;
    page.shown = QUrl(CompiledHelpAddress(course, lookedUp));
    return page;
}

void ShowPage(TfPomoc* Pomoc, const LocalPage& Page)
{
    Pomoc->URL = Page.url;
    Pomoc->URLONLINE = Page.online;
    if (!Page.shown.isEmpty())
        Pomoc->Podglad->Navigate(Page.shown);
}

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
    const QString word = DocumentationWord(core->SelText(), core->Text(), core->CaretStrPos());
    if (word.isEmpty())
        return;
    TfPomoc* pomoc = ShowHelpPanel();
    if (!pomoc)
        return;
    if (const std::optional<LocalPage> page = LocalDocumentationPage(okno, okno->fSyntaxLocal, word))
        ShowPage(pomoc, *page);
}

void TfGlowny::LookUpWord(TfOkno* Okno, const QString& Language, const QString& Word)
{
    const std::optional<LocalPage> page = LocalDocumentationPage(Okno, Language, Word);
    if (page && !page->shown.isEmpty()) {
        if (TfPomoc* pomoc = ShowHelpPanel()) {
            ShowPage(pomoc, *page);
            return;
        }
    }
    // No page on the disk: the variant's search on the web, the word percent-encoded into
    // the address so that it stays one address whatever it holds.
    TWariantyConfigFile* variant = Okno->fWarianty.get();
    if (variant && variant->Wariant() >= 0) {
        variant->GetConfigFile(true, true);
        const QUrl address(variant->ExpandUrl(TWariantyConfigFile::fDocumentUrlFormat, Okno->fFileName, Word).trimmed(),
                           QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (address.isValid() && !address.host().isEmpty() && (scheme == u"https" || scheme == u"http")) {
            OpenAddress(address);
            return;
        }
    }
    ShowStatusMessage(QStringLiteral("Brak dokumentacji dla „%1”: ustaw ją w wariancie dokumentu (Opcje › Ustawienia plików).")
                          .arg(Language));
}
