/*
 * Adds or ends a synchronized-editing range, and runs a caller's handler on an editor that meets
 * the chosen conditions. In the first action UpdateState and DoExecute must judge selection and
 * caret alike, or the check mark would promise something other than the run does.
 */
#include "editing/actions/ecActionsMemo.h"

#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemo.h"

// ---- TecSyncEditMode ----

TecSyncEditMode::TecSyncEditMode(QObject* Owner) : TecBaseMemoAction(Owner) {}

void TecSyncEditMode::UpdateState(TCustomSyntaxMemo* Memo)
{
    bool enabled = false;
    bool selected = false;
    if (Memo) {
        TSyntMemoCore* core = Memo->Core();
        selected = core->SelLength() > 0;
        // SyncRangeAt gives an index, so 0 is a real range and only a negative value means none.
        enabled = core->SyncEditing()->Enabled() &&
                  (selected || core->SyncEditing()->SyncRangeAt(core->CaretStrPos()) >= 0);
    }
    SetEnabledIfChanged(enabled);
    SetCheckedIfChanged(enabled && !selected);
}

void TecSyncEditMode::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    // ExecuteOK comes before the work here, and its handler may free the editor. The guard turns
    // null in that case, while the raw pointer would dangle.
    const QPointer<TCustomSyntaxMemo> guard(memo);
    ExecuteOK();
    if (!guard)
        return;
    TSyntMemoCore* core = memo->Core();
    TSyntSyncEdit* sync = core->SyncEditing();
    if (core->SelLength() > 0) {
        sync->AddCurSelection();
        return;
    }
    const int range = sync->SyncRangeAt(core->CaretStrPos());
    if (range >= 0)
        sync->Delete(range);
}

// ---- TecSyntMemoAction ----

TecSyntMemoAction::TecSyntMemoAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

QObject* TecSyntMemoAction::GetTarget(TCustomSyntaxMemo* Memo)
{
    if (!Memo)
        return nullptr;
    if (FDisableOnReadOnly && Memo->ReadOnly())
        return nullptr;
    if (FMustBeSelected && !Memo->Core()->HaveSelection())
        return nullptr;
    return Memo;
}

void TecSyntMemoAction::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (memo && OnExecuteTarget) {
        // Calling a copy keeps the function alive even if the handler assigns a new
        // OnExecuteTarget while it runs.
        const TExecuteTargetEvent handler = OnExecuteTarget;
        handler(this, memo);
    }
}
