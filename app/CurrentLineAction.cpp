/*
 * Switches the caret-line style in the editor's default styles. GetTarget decides whether an
 * editor can be worked on, UpdateState mirrors the style's state in the check mark, and DoExecute
 * flips it.
 */
#include "app/CurrentLineAction.h"

#include "editor/ecDefaultStyles.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_styles.h"

TecToggleCurrentLine::TecToggleCurrentLine(QObject* Owner) : TecBaseMemoAction(Owner) {}

QObject* TecToggleCurrentLine::GetTarget(TCustomSyntaxMemo* Memo)
{
    if (!Memo)
        return nullptr;
    const TSyntMemoCore* core = Memo->Core();
    if (core->Options().testFlag(ecSyntMemoTypes::soDrawCurLineFocus))
        return nullptr;
    // An editor without an analysis, or an analysis without a lexer, stays a valid target.
    if (const TClientSyntAnalyzer* analysis = core->SyntObj())
        if (const TSyntAnalyzer* lexer = analysis->Owner(); lexer && lexer->CurrentLine())
            return nullptr;
    return Memo;
}

void TecToggleCurrentLine::UpdateState(TCustomSyntaxMemo* Memo)
{
    TecBaseMemoAction::UpdateState(Memo);
    SetCheckedIfChanged(Enabled() && Memo->Core()->DefaultStyles()->CurrentLine()->Enabled());
}

void TecToggleCurrentLine::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    TSyntaxFormat* style = memo->Core()->DefaultStyles()->CurrentLine();
    // Only switching on with no background set fills in the colour, so a colour already chosen
    // survives.
    if (!style->Enabled() && style->BgColor() == clNone)
        style->SetBgColor(DefaultColor);
    style->SetEnabled(!style->Enabled());
    ExecuteOK();
}
