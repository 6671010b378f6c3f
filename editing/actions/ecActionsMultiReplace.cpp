/*
 * Links a multi-replace set to an editor for running one group, editing the set or choosing a
 * group in a window. The item action stores an index, not a group pointer, and Group() looks the
 * group up on each use, so a removed group is not reached through an old pointer. Refresh copies
 * the group's texts and shortcut into the action.
 */
#include "editing/actions/ecActionsMultiReplace.h"

#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemo.h"

// ---- TecBaseMultiReplaceAction ----

TecBaseMultiReplaceAction::TecBaseMultiReplaceAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

TecBaseMultiReplaceAction::~TecBaseMultiReplaceAction() = default;

TecMultiReplace* TecBaseMultiReplaceAction::MultiReplace() const { return FMultiReplace.data(); }

void TecBaseMultiReplaceAction::SetMultiReplace(TecMultiReplace* Value) { FMultiReplace = Value; }

void TecBaseMultiReplaceAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    SetEnabledIfChanged(Memo && FMultiReplace);
}

// ---- TecMultiReplaceItemAction ----

TecMultiReplaceItemAction::TecMultiReplaceItemAction(QObject* Owner) : TecBaseMultiReplaceAction(Owner) {}

// The index is stored unchecked. One outside the groups makes Group() return null, and Refresh
// then blanks the action.
void TecMultiReplaceItemAction::SetItemIndex(int Value)
{
    FItemIndex = Value;
    Refresh();
}

void TecMultiReplaceItemAction::SetMultiReplace(TecMultiReplace* Value)
{
    // Drops the connection to the previous set first, so setting the same set twice leaves one
    // connection, and the end of a replaced set no longer triggers a refresh.
    if (TecMultiReplace* old = MultiReplace())
        disconnect(old, &QObject::destroyed, this, nullptr);
    TecBaseMultiReplaceAction::SetMultiReplace(Value);
    // A freed set takes its group's name and shortcut with it: the menu item must not go
    // on offering them.
    if (Value)
        connect(Value, &QObject::destroyed, this, [this] { Refresh(); });
    // Must follow the assignment above, because Refresh finds its group through the stored set.
    Refresh();
}

TecReplaceGroup* TecMultiReplaceItemAction::Group() const
{
    TecMultiReplace* set = MultiReplace();
    // With three groups the valid indexes are 0 to 2; both -1 and 3 give null.
    if (!set || FItemIndex < 0 || FItemIndex >= set->Items()->Count())
        return nullptr;
    return set->Items()->Items(FItemIndex);
}

void TecMultiReplaceItemAction::Refresh()
{
    const TecReplaceGroup* group = Group();
    SetCaption(group ? group->GetDisplayName() : QString());
    SetShortCut(group ? group->ShortCut() : TShortCut(0));
    // Notes are a list of lines, so two notes make a two-line hint.
    SetHint(group ? group->Notes().join(QLatin1Char('\n')) : QString());
}

void TecMultiReplaceItemAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    TecReplaceGroup* group = Group();
    // The group has the last word, since it may refuse this particular editor.
    SetEnabledIfChanged(Memo && group && group->IsEnabled(Memo->Core()));
}

// The run ends with the group's Execute and does not call ExecuteOK.
void TecMultiReplaceItemAction::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (TecReplaceGroup* group = Group(); memo && group)
        group->Execute(memo->Core());
}

// ---- TecMultiReplaceCustomizeAction ----

TecMultiReplaceCustomizeAction::TecMultiReplaceCustomizeAction(QObject* Owner) : TecBaseMultiReplaceAction(Owner) {}

void TecMultiReplaceCustomizeAction::DoExecute()
{
    // Only a confirmed edit is reported, so a handler that saves the set never writes
    // after a cancel.
    TecMultiReplace* set = MultiReplace();
    if (set && set->Customize())
        ExecuteOK();
}

// ---- TecMultiReplaceSelectExecuteAction ----

TecMultiReplaceSelectExecuteAction::TecMultiReplaceSelectExecuteAction(QObject* Owner)
    : TecBaseMultiReplaceAction(Owner)
{
}

void TecMultiReplaceSelectExecuteAction::DoExecute()
{
    TecMultiReplace* set = MultiReplace();
    TCustomSyntaxMemo* memo = SyntMemo();
    // The tests run left to right, so the window opens only when both set and editor exist.
    if (set && memo && set->SelectExecute(memo->Core()))
        ExecuteOK();
}
