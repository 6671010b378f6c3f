/*
 * Deletes the current user range of an editor or flips one of its properties. The state updates
 * and the execute methods look up the range afresh, so no range pointer is kept between calls. The
 * property actions share one update and execute path in TecUserRangeBaseProp, and each subclass
 * supplies only how to flip its property and how to read it back.
 */
#include "editing/actions/ecActionsUserRanges.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecUserRanges.h"

namespace {

// A null memo gives a null range, so callers need one test for both "no editor" and "no range".
TUserRange* CurrentRange(TCustomSyntaxMemo* Memo) { return Memo ? Memo->Core()->CurrentUserRange() : nullptr; }

// XOR flips just the given flag and keeps the other: a range with lbTop becomes lbTop and lbBottom
// after toggling lbBottom, and lbTop alone after toggling it again.
void ToggleLineBreak(TUserRange* Range, TLineBreakBoundFlag Flag)
{
    Range->SetLineBreaks(Range->LineBreaks() ^ Flag);
}

}  // namespace

// ---- TecUserRangeBaseAction ----

TecUserRangeBaseAction::TecUserRangeBaseAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

void TecUserRangeBaseAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    SetEnabledIfChanged(CurrentRange(Memo) != nullptr);
}

// ---- TecUserRangeDelete ----

TecUserRangeDelete::TecUserRangeDelete(QObject* Owner) : TecUserRangeBaseAction(Owner) {}

void TecUserRangeDelete::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    // With no current range nothing is deleted, yet ExecuteOK still follows; only a missing memo
    // skips it.
    if (TUserRange* range = CurrentRange(memo)) {
        delete range;  // leaves its collection
        memo->Core()->Invalidate();
    }
    ExecuteOK();
}

// ---- TecUserRangeBaseProp ----

TecUserRangeBaseProp::TecUserRangeBaseProp(QObject* Owner) : TecUserRangeBaseAction(Owner) { SetAutoCheck(true); }

void TecUserRangeBaseProp::UpdateState(TCustomSyntaxMemo* Memo)
{
    const TUserRange* range = CurrentRange(Memo);
    // The same conditions under which DoExecute finds or tries to create a range; keep the two in
    // step.
    SetEnabledIfChanged(range || (Memo && FAllowCreate && Memo->Core()->SelLength() > 0));
    // The null test comes first because RangeHasProperty dereferences its argument.
    SetCheckedIfChanged(range && RangeHasProperty(range));
}

void TecUserRangeBaseProp::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    TSyntMemoCore* core = memo->Core();
    TUserRange* range = core->CurrentUserRange();
    if (!range) {
        if (!FAllowCreate || core->SelLength() == 0)
            return;
        // The new range is asked for with no line-break flags, so the toggle below switches a top
        // or bottom line on.
        range = core->CreateUserRange(false, QString(), TLineBreakBound());
        if (!range)
            return;
    }
    ToggleRangeProperty(range);
    core->Invalidate();
    ExecuteOK();
}

// ---- the four properties ----

TecUserRangeCollapsable::TecUserRangeCollapsable(QObject* Owner) : TecUserRangeBaseProp(Owner) {}

void TecUserRangeCollapsable::ToggleRangeProperty(TUserRange* Range) { Range->SetCollapsable(!Range->Collapsable()); }

bool TecUserRangeCollapsable::RangeHasProperty(const TUserRange* Range) const { return Range->Collapsable(); }

TecUserRangeTopLine::TecUserRangeTopLine(QObject* Owner) : TecUserRangeBaseProp(Owner) {}

void TecUserRangeTopLine::ToggleRangeProperty(TUserRange* Range) { ToggleLineBreak(Range, ecUserRangeTypes::lbTop); }

bool TecUserRangeTopLine::RangeHasProperty(const TUserRange* Range) const
{
    return Range->LineBreaks().testFlag(ecUserRangeTypes::lbTop);
}

TecUserRangeBottomLine::TecUserRangeBottomLine(QObject* Owner) : TecUserRangeBaseProp(Owner) {}

void TecUserRangeBottomLine::ToggleRangeProperty(TUserRange* Range)
{
    ToggleLineBreak(Range, ecUserRangeTypes::lbBottom);
}

bool TecUserRangeBottomLine::RangeHasProperty(const TUserRange* Range) const
{
    return Range->LineBreaks().testFlag(ecUserRangeTypes::lbBottom);
}

TecUserRangeLineHighlight::TecUserRangeLineHighlight(QObject* Owner) : TecUserRangeBaseProp(Owner) {}

void TecUserRangeLineHighlight::ToggleRangeProperty(TUserRange* Range)
{
    Range->SetHighlightLines(!Range->HighlightLines());
}

bool TecUserRangeLineHighlight::RangeHasProperty(const TUserRange* Range) const { return Range->HighlightLines(); }
