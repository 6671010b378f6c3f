// Loading a file into the editor: the store reads and decodes it; the editor then starts the
// document afresh.

#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoCore_state.h"
#include "editor/ecUserRanges.h"
#include "engine/ecMemoStrings.h"
#include "platform/Stream.h"

void TSyntMemoCore::LoadFromFile(const QString& FileName)
{
    TFileStream stream(FileName, TFileStream::fmOpenRead);
    LoadFromStream(stream);
    // The program's document windows keep the view under names of their own and never set
    // automatic loading. A state file opened as a document has no state of its own.
    if (FSaveState.testFlag(ssoAutoLoad) && !EditorState::IsStateFileName(FileName))
        LoadStateFromFile(EditorState::StateFileNameFor(FileName));
}

void TSyntMemoCore::LoadFromStream(TStream& Stream)
{
    // The store keeps its text and codings when the read fails. The folds, marks, undo
    // list and modified mark belong to that text, so they stay with it: resetting them
    // first would leave the old text unsaved-looking and without its undo history.
    Lines()->LoadFromStream(Stream);
    ClearCustObject();
    SetModified(false);
    SetCaretPos(TCaretPos{0, 0});
}

void TSyntMemoCore::TakeLoadedText(TSyntMemoStrings& Loaded)
{
    Lines()->TakeLoadedText(Loaded);
    ClearCustObject();
    SetModified(false);
    SetCaretPos(TCaretPos{0, 0});
}

void TSyntMemoCore::ClearCustObject()
{
    if (FCollapsed)
        FCollapsed->Clear();
    FMarkers.clear();
    if (FBookmarks)
        FBookmarks->Clear();
    if (FUserRanges)
        FUserRanges->Clear();
    Lines()->ClearUndo();
}
