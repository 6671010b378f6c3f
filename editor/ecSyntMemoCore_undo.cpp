// Undo and redo. The records live in the text store; they are applied through
// DoInsertText and DoDeleteText, which record nothing, so undoing adds no records.
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

namespace {

// Records added outside any update carry no group and undo one by one.
bool SameGroup(const TUndoRec& A, const TUndoRec& B) { return A.GroupIndex >= 0 && A.GroupIndex == B.GroupIndex; }

}  // namespace

bool TSyntMemoCore::CanUndo() const { return Lines()->UndoList().size() > Lines()->RedoCount(); }

bool TSyntMemoCore::CanRedo() const { return Lines()->RedoCount() > 0; }

void TSyntMemoCore::ClearUndo() { Lines()->ClearUndo(); }

void TSyntMemoCore::ClearRedo() { Lines()->ClearRedo(); }

int TSyntMemoCore::UndoStep()
{
    TSyntMemoStrings* lines = Lines();
    const TUndoRec rec = lines->UndoList().at(lines->UndoList().size() - lines->RedoCount() - 1);
    // The depth changes first, so the modified notice comes before the text notice, as
    // it does when the record is added.
    lines->SetRedoCount(lines->RedoCount() + 1);
    switch (rec.Operation) {
    case toDelete: DoInsertText(rec.Position, rec.DelText); break;
    case toInsert:
        DoDeleteText(rec.Position, int(rec.InsText.size()));
        DoInsertText(rec.Position, rec.DelText);
        break;
    case toMoveCursor: return rec.Position;
    }
    return rec.CaretChanged && !rec.DelText.isEmpty() ? rec.Position + int(rec.DelText.size()) : rec.Position;
}

int TSyntMemoCore::RedoStep()
{
    TSyntMemoStrings* lines = Lines();
    const TUndoRec rec = lines->UndoList().at(lines->UndoList().size() - lines->RedoCount());
    lines->SetRedoCount(lines->RedoCount() - 1);
    switch (rec.Operation) {
    case toInsert:
        DoDeleteText(rec.Position, int(rec.DelText.size()));
        DoInsertText(rec.Position, rec.InsText);
        return rec.CaretChanged && !rec.InsText.isEmpty() ? rec.Position + int(rec.InsText.size()) : rec.Position;
    case toDelete: DoDeleteText(rec.Position, int(rec.DelText.size())); return rec.Position;
    case toMoveCursor: return rec.Position;
    }
    return rec.Position;
}

bool TSyntMemoCore::CanMergeUndo(const TUndoRec& A, const TUndoRec& B)
{
    if (A.Operation != B.Operation)
        return false;
    switch (A.Operation) {
    case toDelete: return B.Position + (B.CaretChanged ? int(A.DelText.size()) : 0) == A.Position;
    case toInsert: return A.Position == B.Position - (B.CaretChanged ? int(A.InsText.size()) : 0);
    default: return false;
    }
}

void TSyntMemoCore::Undo()
{
    if (!CanUndo())
        return;
    if (OnBeforeUndo)
        OnBeforeUndo(this);
    BeginUpdate();
    const QList<TUndoRec>& list = Lines()->UndoList();
    int p = CaretStrPos();
    bool more = false;
    do {
        const int i = int(list.size()) - Lines()->RedoCount() - 1;
        more = i > 0 &&
               (SameGroup(list[i], list[i - 1]) || (FOptions.testFlag(soGroupUndo) && CanMergeUndo(list[i - 1], list[i])));
        if (i >= 0)
            p = UndoStep();
    } while (more);
    SetCaretStrPos(p);
    EndUpdate(true);
}

void TSyntMemoCore::Redo()
{
    if (!CanRedo())
        return;
    if (OnBeforeUndo)
        OnBeforeUndo(this);
    BeginUpdate();
    const QList<TUndoRec>& list = Lines()->UndoList();
    int p = CaretStrPos();
    bool more = false;
    do {
        more = false;
        if (Lines()->RedoCount() >= 2) {
            // Redo walks back over the steps undo took: records that one undo removed
            // together come back together, or the text passes through states no undo
            // ever showed (a typed word returning letter by letter).
            const int i = int(list.size()) - Lines()->RedoCount();
            const bool merging = FOptions.testFlag(soGroupRedo) || FOptions.testFlag(soGroupUndo);
            more = SameGroup(list[i], list[i + 1]) || (merging && CanMergeUndo(list[i], list[i + 1]));
        }
        if (Lines()->RedoCount() > 0)
            p = RedoStep();
    } while (more);
    SetCaretStrPos(p);
    EndUpdate(true);
}

void TSyntMemoCore::SetModified(bool Value)
{
    TSyntMemoStrings* lines = Lines();
    if (Value == lines->Modified())
        return;
    if (Value || !FOptions.testFlag(soUndoAfterSave)) {
        lines->SetModified(Value);
        return;
    }
    // A save that keeps the history: the changed lines show as saved and the current
    // depth becomes the unmodified one, so undo can still go back past it.
    lines->SaveLineStates();
    lines->SaveUndoState();
}

void TSyntMemoCore::SetOnModifiedChanged(std::function<void(TSyntMemoStrings* Sender)> Value)
{
    FLines->OnModifiedChanged = Value;
    if (TSyntMemoStrings* shared = FTextSource.Get() ? Lines() : nullptr; shared && shared != FLines.get()) {
        shared->OnModifiedChanged = std::move(Value);
        // Taken back when the editor leaves the source, as a handler copied on attaching is.
        FModifiedHandlerCopiedTo = shared;
    }
}
