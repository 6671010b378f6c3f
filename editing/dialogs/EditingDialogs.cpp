#include "editing/dialogs/EditingDialogs.h"

// Not yet part of the program: the style dialog of a lexer.
bool TEditingDialogs::ExecuteCustomSyntDlg(TSyntAnalyzer*) { return false; }

// Not yet part of the program: the lexer properties dialog.
bool TEditingDialogs::ExecuteSyntLexerDlg(TSyntAnalyzer*) { return false; }

// Not yet part of the program: the lexer library dialog.
bool TEditingDialogs::ExecuteLexerLibraryDlg(TSyntaxManager*) { return false; }

// Not yet part of the program: the style collection dialog.
bool TEditingDialogs::ExecuteStylesColEdit(TStylesCollection*, bool) { return false; }

// Not yet part of the program: the editor options dialog.
bool TEditingDialogs::ExecuteCustSyntMemoDlg(QObject*) { return false; }

TEditingDialogs& EditingDialogs()
{
    static TEditingDialogs dialogs;
    return dialogs;
}

void RegisterEditingDialogs() { RegisterEditingServices(&EditingDialogs()); }
