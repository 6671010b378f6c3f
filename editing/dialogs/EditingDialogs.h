#pragma once
// The editing layer's answers to the lexer, style and editor option dialogs the editor core
// and the editor actions open (engine/ecEditingServices.h). Each entry opens its dialog
// once that dialog is part of the program; until then it answers "cancelled" and changes
// nothing, as the core's quiet default does, and Offers says so to the menus.

#include "engine/ecEditingServices.h"

class TEditingDialogs final : public EditingServices {
public:
    bool Offers(EditingDialog Dialog) const override;
    bool ExecuteCustomSyntDlg(TSyntAnalyzer* Lexer) override;
    bool ExecuteSyntLexerDlg(TSyntAnalyzer* Lexer) override;
    bool ExecuteLexerLibraryDlg(TSyntaxManager* Library) override;
    bool ExecuteStylesColEdit(TStylesCollection* Styles, bool AllowListOper) override;
    bool ExecuteCustSyntMemoDlg(QObject* SyntMemo, const QList<QObject*>& Others) override;
};

// The program's instance.
TEditingDialogs& EditingDialogs();
// Makes it the services the editor core opens its dialogs through.
void RegisterEditingDialogs();
