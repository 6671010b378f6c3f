// The main window's find and replace dialogs: made once, pointed at the active
// document's editor by the document host, with the window's own answers to "nothing more
// found" and "nothing found".

#include "app/Glowny.h"

#include "editing/search/ecFindTextDlg.h"
#include "editing/search/ecReplaceDialog.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"

void TfGlowny::CreateSearchDialogs()
{
    auto* find = new TSyntFindDialog(this);
    find->setObjectName(QStringLiteral("SyntFindDialog"));
    find->SetSelectResult(true);
    find->SetNoSearchMsg(QStringLiteral("Nie znaleziono tekstu '%s'."));
    find->SetCycleSearchMsg(QStringLiteral("Nic nie znaleziono. Rozpocząć szukanie od początku?"));
    find->OnNeedCycleSearch = [this](TSyntFindDialog* Sender, bool& Continue) {
        SyntFindDialogNeedCycleSearch(Sender, Continue);
    };
    find->OnNotFound = [this](TBaseFindDialog* Sender) { SyntFindDialogNotFound(Sender); };
    SyntFindDialog = find;

    auto* replace = new TSyntReplaceDialog(this);
    replace->setObjectName(QStringLiteral("SyntReplaceDialog"));
    replace->SetKeepSelection(true);
    replace->SetNoSearchMsg(QStringLiteral("Nie znaleziono tekstu '%s'."));
    replace->SetReplacePrompt(QStringLiteral("Zastąpić to wystąpienie '%s'?"));
    SyntReplaceDialog = replace;
}

void TfGlowny::SyntFindDialogNeedCycleSearch(TSyntFindDialog* Sender, bool& ContinueSearch)
{
    Q_UNUSED(Sender);
    ContinueSearch = SearchCycleSetting();
}

void TfGlowny::SyntFindDialogNotFound(TBaseFindDialog* Sender)
{
    if (!Sender)
        return;
    if (FSearchingFromStart) {
        // Searched from the beginning already: asking again would only repeat the search.
        MyMessageBox(Sender->NotFoundText(), QStringLiteral("Uwaga!"), MB_OK | MB_ICONINFORMATION, QString(), false);
        return;
    }
    // The search text is the user's, shown as it is inside the mark-up of the question.
    const QString question = QStringLiteral("Nie znaleziono tekstu <b>") + EscapeMarkup(Sender->FindText()) +
                             QStringLiteral("</b>. Czy rozpocząć poszukiwania od początku dokumentu?");
    if (MyMessageBox(question, QStringLiteral("Uwaga!"), MB_YESNO | MB_ICONQUESTION,
                     QStringLiteral("Nie znaleziono tekstu"), true) != mrYes)
        return;
    FSearchingFromStart = true;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FSearchingFromStart};
    Sender->FindFirst();
}
