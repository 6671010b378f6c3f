// Undo records, undo groups and the modified state.

#include "engine/ecMemoStrings.h"

// Every operation that can flip Modified runs inside one watch. Only the outermost watch
// compares and notifies, so a flip is announced exactly once however the operations
// nest (the Modified writer calls ClearUndo, AddUndo calls ClearRedo, ...).
class TSyntMemoStrings::ModifiedWatch {
public:
    explicit ModifiedWatch(TSyntMemoStrings& store) : FStore(store), FBefore(store.Modified())
    {
        ++FStore.FModifiedWatchDepth;
    }
    ~ModifiedWatch()
    {
        if (!FDone)
            --FStore.FModifiedWatchDepth;
    }
    // Called on the normal way out; an exception leaves without notifying.
    void Finish()
    {
        FDone = true;
        if (--FStore.FModifiedWatchDepth == 0 && FStore.Modified() != FBefore)
            FStore.DoModifiedChanged();
    }

private:
    TSyntMemoStrings& FStore;
    bool FBefore;
    bool FDone = false;
};

bool TSyntMemoStrings::Modified() const
{
    return FModified || UndoDepth() != FUndoCountAfterSave;
}

void TSyntMemoStrings::SetModified(bool Value)
{
    ModifiedWatch watch(*this);
    FModified = Value;
    if (!Value) {
        ClearUndo();
        SaveLineStates();
    }
    watch.Finish();
}

void TSyntMemoStrings::DoModifiedChanged()
{
    if (OnModifiedChanged)
        OnModifiedChanged(this);
}

void TSyntMemoStrings::AddUndo(TTextOperation op, const QString& aInsTxt, const QString& aDelTxt, int aPos,
                               bool MovedCaret)
{
    ModifiedWatch watch(*this);
    ClearRedo();
    FUndoList.append(TUndoRec{op, aPos, aInsTxt, aDelTxt, MovedCaret, FGroupIndex});
    TrimUndo();
    watch.Finish();
}

// Dropping the oldest records shifts every depth, so the saved one can no longer be told
// apart: the document stays modified until the next save.
void TSyntMemoStrings::TrimUndo()
{
    if (FUndoLimit <= 0 || FUndoList.size() <= FUndoLimit)
        return;
    FUndoList.remove(0, FUndoList.size() - FUndoLimit);
    FModified = true;
}

void TSyntMemoStrings::BeginUndoGroup()
{
    if (FGroupUndoCount == 0) {
        const int done = UndoDepth();
        FGroupIndex = done < 1 ? 0 : FUndoList[done - 1].GroupIndex + 1;
    }
    ++FGroupUndoCount;
}

void TSyntMemoStrings::JoinUndoGroup()
{
    const int done = UndoDepth();
    if (FGroupUndoCount > 0 || done < 1) {
        BeginUndoGroup();
        return;
    }
    TUndoRec& last = FUndoList[done - 1];
    // A record made outside any group undoes on its own; it gets an index of its own that
    // its neighbour before it does not have.
    if (last.GroupIndex < 0)
        last.GroupIndex = done >= 2 && FUndoList[done - 2].GroupIndex >= 0 ? FUndoList[done - 2].GroupIndex + 1 : 0;
    FGroupIndex = last.GroupIndex;
    ++FGroupUndoCount;
}

void TSyntMemoStrings::EndUndoGroup()
{
    if (--FGroupUndoCount <= 0) {
        FGroupUndoCount = 0;
        FGroupIndex = -1;
    }
}

void TSyntMemoStrings::ClearUndo()
{
    ModifiedWatch watch(*this);
    FUndoList.clear();
    SetRedoCount(0);
    FUndoCountAfterSave = 0;
    watch.Finish();
}

void TSyntMemoStrings::ClearRedo()
{
    ModifiedWatch watch(*this);
    FUndoList.resize(FUndoList.size() - FRedoCount);
    FRedoCount = 0;
    // The saved state was among the records just dropped: no undo can lead back to it,
    // so no depth may claim to be it.
    if (FUndoList.size() < FUndoCountAfterSave)
        FUndoCountAfterSave = -1;
    watch.Finish();
}

void TSyntMemoStrings::SaveUndoState()
{
    ModifiedWatch watch(*this);
    FUndoCountAfterSave = UndoDepth();
    FModified = false;
    watch.Finish();
}

void TSyntMemoStrings::SetRedoCount(int Value)
{
    if (Value < 0 || Value > FUndoList.size())
        throw EListError(QStringLiteral("Redo count %1 is outside 0..%2").arg(Value).arg(FUndoList.size()));
    ModifiedWatch watch(*this);
    FRedoCount = Value;
    watch.Finish();
}

void TSyntMemoStrings::SetUndoLimit(int Value)
{
    ModifiedWatch watch(*this);
    FUndoLimit = Value;
    ClearRedo();
    TrimUndo();
    watch.Finish();
}

// The records describe edits of the text as it was; once the text is changed behind the
// editor's back, undoing one of them would damage the new text. The modified state stays
// as it was: dropping the history is no save.
void TSyntMemoStrings::DropUndoHistory()
{
    if (FUndoList.isEmpty())
        return;
    ModifiedWatch watch(*this);
    FModified = Modified();
    FUndoList.clear();
    FRedoCount = 0;
    FUndoCountAfterSave = 0;
    watch.Finish();
}
