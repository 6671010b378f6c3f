/*
 * Connects editor actions to the text attributes of the memo's current selection. UpdateState
 * reads the attributes to set the enabled and checked states, and DoExecute changes them. The base
 * formatting action does both for the style switches through HasStyle and SetStyle, so a switch
 * supplies just that pair. The clear actions keep the base's enabling but replace DoExecute.
 */
#include "editing/commands/ecActionsFormatting.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecTextAttributes.h"

namespace {

// Null without a memo, which lets callers cover a missing editor and missing attributes with one
// test.
TecTextAttributes* Attributes(TCustomSyntaxMemo* Memo) { return Memo ? Memo->Core()->SelAttributes() : nullptr; }

}  // namespace

// ---- TecEnableFormattingAction ----

TecEnableFormattingAction::TecEnableFormattingAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

void TecEnableFormattingAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    // CanFormat is not asked here: this action must stay usable while formatting is off, or it
    // could not be switched on again.
    SetEnabledIfChanged(Memo != nullptr);
    if (!Memo)
        return;
    SetCheckedIfChanged(Attributes(Memo)->Enabled());
    TecBaseMemoAction::UpdateState(Memo);
}

void TecEnableFormattingAction::DoExecute()
{
    TecTextAttributes* attributes = Attributes(SyntMemo());
    if (!attributes)
        return;
    attributes->SetEnabled(!attributes->Enabled());
    // Reached only after the attributes were changed; without attributes the method leaves before
    // it.
    ExecuteOK();
}

// ---- TecBaseFormattingAction ----

TecBaseFormattingAction::TecBaseFormattingAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

void TecBaseFormattingAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    const TecTextAttributes* attributes = Attributes(Memo);
    // The null test must come first, as Attributes gives null when there is no memo.
    const bool enabled = attributes && attributes->CanFormat();
    SetEnabledIfChanged(enabled);
    // Leaves the check mark as it last was, since a disabled action may have no attributes to
    // read.
    if (!enabled)
        return;
    TecBaseMemoAction::UpdateState(Memo);
    // The clear actions answer false, so their checked state is not touched here.
    if (SwitchesStyle())
        SetCheckedIfChanged(HasStyle(*attributes));
}

void TecBaseFormattingAction::DoExecute()
{
    TecTextAttributes* attributes = Attributes(SyntMemo());
    if (!attributes)
        return;
    // The current style is read afresh rather than taken from the check mark, which may be out of
    // date. On a bold selection HasStyle gives true, so SetStyle receives false.
    SetStyle(*attributes, !HasStyle(*attributes));
    ExecuteOK();
}

// ---- the style switches ----

TecFormattingBold::TecFormattingBold(QObject* Owner) : TecBaseFormattingAction(Owner) {}
bool TecFormattingBold::HasStyle(const TecTextAttributes& A) const { return A.Bold(); }
// Value arrives already inverted from the base DoExecute; the setters of all the style switches
// just pass it on.
void TecFormattingBold::SetStyle(TecTextAttributes& A, bool Value) { A.SetBold(Value); }

TecFormattingItalic::TecFormattingItalic(QObject* Owner) : TecBaseFormattingAction(Owner) {}
bool TecFormattingItalic::HasStyle(const TecTextAttributes& A) const { return A.Italic(); }
void TecFormattingItalic::SetStyle(TecTextAttributes& A, bool Value) { A.SetItalic(Value); }

TecFormattingUnderline::TecFormattingUnderline(QObject* Owner) : TecBaseFormattingAction(Owner) {}
bool TecFormattingUnderline::HasStyle(const TecTextAttributes& A) const { return A.Underline(); }
void TecFormattingUnderline::SetStyle(TecTextAttributes& A, bool Value) { A.SetUnderline(Value); }

TecFormattingStrikeout::TecFormattingStrikeout(QObject* Owner) : TecBaseFormattingAction(Owner) {}
bool TecFormattingStrikeout::HasStyle(const TecTextAttributes& A) const { return A.StrikeOut(); }
void TecFormattingStrikeout::SetStyle(TecTextAttributes& A, bool Value) { A.SetStrikeOut(Value); }

TecFormattingHidden::TecFormattingHidden(QObject* Owner) : TecBaseFormattingAction(Owner) {}
bool TecFormattingHidden::HasStyle(const TecTextAttributes& A) const { return A.Hidden(); }
void TecFormattingHidden::SetStyle(TecTextAttributes& A, bool Value) { A.SetHidden(Value); }

// Hidden and read-only are flags rather than font styles, yet they toggle by the same path.
TecFormattingReadOnly::TecFormattingReadOnly(QObject* Owner) : TecBaseFormattingAction(Owner) {}
bool TecFormattingReadOnly::HasStyle(const TecTextAttributes& A) const { return A.ReadOnly(); }
void TecFormattingReadOnly::SetStyle(TecTextAttributes& A, bool Value) { A.SetReadOnly(Value); }

// ---- the clear actions ----

TecFormattingClearSel::TecFormattingClearSel(QObject* Owner) : TecBaseFormattingAction(Owner) {}

// Replaces the toggle, which would do nothing here because the inherited SetStyle is empty.
void TecFormattingClearSel::DoExecute()
{
    if (TecTextAttributes* attributes = Attributes(SyntMemo())) {
        attributes->ClearSelFormat();
        ExecuteOK();
    }
}

TecFormattingClearAll::TecFormattingClearAll(QObject* Owner) : TecBaseFormattingAction(Owner) {}

// Enabled by the same CanFormat test as the selection actions, although its effect is not limited
// to the selection.
void TecFormattingClearAll::DoExecute()
{
    if (TecTextAttributes* attributes = Attributes(SyntMemo())) {
        attributes->ClearFormat();
        ExecuteOK();
    }
}
