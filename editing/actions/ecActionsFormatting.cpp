/*
 * Switches and clears formatting through the TecTextAttributes object that the editor's core
 * returns for the selection. A style switch consists of a constructor that gives the base a getter
 * and a setter as member pointers; UpdateState reads the check mark through the first, and
 * DoExecute writes the opposite value through the second. The clear actions pass no pair and bring
 * their own DoExecute.
 */
#include "editing/actions/ecActionsFormatting.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecTextAttributes.h"

namespace {

// Passes a null editor on as null, so callers can hand over SyntMemo() untested and check the
// result once.
TecTextAttributes* Attributes(TCustomSyntaxMemo* Memo) { return Memo ? Memo->Core()->SelAttributes() : nullptr; }

}  // namespace

// ---- TecEnableFormattingAction ----

TecEnableFormattingAction::TecEnableFormattingAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

// Having an editor is enough here; CanFormat() is not asked, as it is for the style switches.
// Without an editor the check mark keeps its last value.
void TecEnableFormattingAction::UpdateState(TCustomSyntaxMemo* Memo)
{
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
    ExecuteOK();
}

// ---- TecBaseFormattingAction ----

TecBaseFormattingAction::TecBaseFormattingAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

// The two pointers must be given together: DoExecute tests only FHas before it calls through both.
TecBaseFormattingAction::TecBaseFormattingAction(QObject* Owner, TStyleGetter Has, TStyleSetter Set)
    : TecBaseMemoAction(Owner), FHas(Has), FSet(Set)
{
}

void TecBaseFormattingAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    const TecTextAttributes* attributes = Attributes(Memo);
    const bool enabled = attributes && attributes->CanFormat();
    SetEnabledIfChanged(enabled);
    if (!enabled)
        return;
    TecBaseMemoAction::UpdateState(Memo);
    // FHas is null for the clear actions, which therefore have no check mark to update.
    if (FHas)
        SetCheckedIfChanged((attributes->*FHas)());
}

// If Bold() returns false for the selection, the run calls SetBold(true), and the next run on the
// same selection calls SetBold(false). How a mixed selection counts is up to the getter.
void TecBaseFormattingAction::DoExecute()
{
    TecTextAttributes* attributes = Attributes(SyntMemo());
    if (!attributes || !FHas)
        return;
    (attributes->*FSet)(!(attributes->*FHas)());
    ExecuteOK();
}

// ---- the style switches ----

TecFormattingBold::TecFormattingBold(QObject* Owner)
    : TecBaseFormattingAction(Owner, &TecTextAttributes::Bold, &TecTextAttributes::SetBold)
{
}

TecFormattingItalic::TecFormattingItalic(QObject* Owner)
    : TecBaseFormattingAction(Owner, &TecTextAttributes::Italic, &TecTextAttributes::SetItalic)
{
}

TecFormattingUnderline::TecFormattingUnderline(QObject* Owner)
    : TecBaseFormattingAction(Owner, &TecTextAttributes::Underline, &TecTextAttributes::SetUnderline)
{
}

TecFormattingStrikeout::TecFormattingStrikeout(QObject* Owner)
    : TecBaseFormattingAction(Owner, &TecTextAttributes::StrikeOut, &TecTextAttributes::SetStrikeOut)
{
}

TecFormattingHidden::TecFormattingHidden(QObject* Owner)
    : TecBaseFormattingAction(Owner, &TecTextAttributes::Hidden, &TecTextAttributes::SetHidden)
{
}

TecFormattingReadOnly::TecFormattingReadOnly(QObject* Owner)
    : TecBaseFormattingAction(Owner, &TecTextAttributes::ReadOnly, &TecTextAttributes::SetReadOnly)
{
}

// ---- the clear actions ----

TecFormattingClearSel::TecFormattingClearSel(QObject* Owner) : TecBaseFormattingAction(Owner) {}

// The override is needed because the base run returns at once when there is no getter.
void TecFormattingClearSel::DoExecute()
{
    if (TecTextAttributes* attributes = Attributes(SyntMemo())) {
        attributes->ClearSelFormat();
        ExecuteOK();
    }
}

TecFormattingClearAll::TecFormattingClearAll(QObject* Owner) : TecBaseFormattingAction(Owner) {}

// UpdateState is inherited, so clearing the whole text is also offered only while the selection's
// CanFormat() is true.
void TecFormattingClearAll::DoExecute()
{
    if (TecTextAttributes* attributes = Attributes(SyntMemo())) {
        attributes->ClearFormat();
        ExecuteOK();
    }
}
