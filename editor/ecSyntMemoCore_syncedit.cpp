// The editor's synchronized editing: made with the editor, and its styles joined to the
// style list of every run.
#include "editor/ecLineLayout.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"

void TSyntMemoCore::MakeSyncEditing()
{
    FSyncEditing = std::make_unique<TSyntSyncEdit>(this);
    FLayoutView->SyncEditStyles = [this](int Pos, TStyleEntries& List) {
        return FSyncEditing ? FSyncEditing->GetStyleEntries(Pos, List) : -1;
    };
}

void TSyntMemoCore::SetSyncEditing(const TSyntSyncEdit* Value)
{
    if (Value && Value != FSyncEditing.get())
        FSyncEditing->Assign(Value);
}
