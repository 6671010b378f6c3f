/*
 * Passes requests for the editing dialogs on to the static Execute of the matching dialog class
 * and hands its answer back unchanged. The core reaches this code through the EditingServices
 * interface: RegisterEditingDialogs gives it the shared instance, after which Offers tells which
 * dialogs exist and the Execute methods open them.
 */
#include "editing/dialogs/EditingDialogs.h"

#include "editing/dialogs/ecCustSyntMemoDlg.h"
#include "editing/dialogs/ecCustomSyntDlg.h"
#include "editing/dialogs/ecLexerLibraryDlg.h"
#include "editing/dialogs/ecStylesColEdit.h"
#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_library.h"

bool TEditingDialogs::Offers(EditingDialog Dialog) const
{
    // A dialog kind without a case here counts as not offered, so a new one needs both its Execute
    // method and a case.
    switch (Dialog) {
    case EditingDialog::CustomSynt:
    case EditingDialog::StylesColEdit:
    case EditingDialog::SyntLexer:
    case EditingDialog::LexerLibrary:
    case EditingDialog::CustSyntMemo: return true;
    default: return false;
    }
}

bool TEditingDialogs::ExecuteCustomSyntDlg(TSyntAnalyzer* Lexer) { return TCustomSyntDlg::Execute(Lexer); }

bool TEditingDialogs::ExecuteSyntLexerDlg(TSyntAnalyzer* Lexer) { return TSyntLexerDlg::Execute(Lexer); }

bool TEditingDialogs::ExecuteLexerLibraryDlg(TSyntaxManager* Library) { return TLexerLibraryDlg::Execute(Library); }

bool TEditingDialogs::ExecuteStylesColEdit(TStylesCollection* Styles, bool AllowListOper)
{
    return TStylesColEdit::Execute(Styles, AllowListOper);
}

bool TEditingDialogs::ExecuteCustSyntMemoDlg(QObject* SyntMemo, const QList<QObject*>& Others)
{
    QList<TCustomSyntaxMemo*> others;
    // The interface passes plain QObjects. Null entries and objects that are not syntax memos fail
    // the cast and drop out of the list.
    for (QObject* other : Others)
        if (auto* memo = qobject_cast<TCustomSyntaxMemo*>(other))
            others << memo;
    // A SyntMemo of another type becomes null here, and the dialog's Execute answers false to null
    // without opening.
    return TCustSyntMemoDlg::Execute(qobject_cast<TCustomSyntaxMemo*>(SyntMemo), others);
}

TEditingDialogs& EditingDialogs()
{
    static TEditingDialogs dialogs;
    return dialogs;
}

void RegisterEditingDialogs() { RegisterEditingServices(&EditingDialogs()); }
