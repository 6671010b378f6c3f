// The ten numbered bookmarks of the editor: set, moved, removed and jumped to.
#include "editor/ecBookmarks.h"
#include "editor/ecSyntAnimation.h"
#include "editor/ecSyntMemoCore.h"

#include <algorithm>

// Keeps the numbered bookmarks in FBookmarks. Setting, jumping and toggling look a bookmark up by
// number first and reuse what they find, so they add no second one under the same number.
// Positions go in and out as text offsets, and -1 stands for no bookmark, both as an answer and as
// the value that removes one. Event handlers may refuse a new bookmark or a removal by toggling.
void TSyntMemoCore::ClearBookmarks()
{
    FBookmarks->Clear();
    Invalidate();
}

TBookmark* TSyntMemoCore::FindBookmark(int Index) const
{
    for (int i = 0; i < FBookmarks->Count(); ++i)
        if (TBookmark* bookmark = FBookmarks->Items(i); bookmark->BmIndex() == Index)
            return bookmark;
    return nullptr;
}

int TSyntMemoCore::GetBookmark(int Index) const
{
    const TBookmark* bookmark = FindBookmark(Index);
    return bookmark ? bookmark->Position().Value() : -1;
}

void TSyntMemoCore::SetBookmark(int Index, int Value)
{
    TBookmark* bookmark = FindBookmark(Index);
    // Must be tested before the clamp below, which would turn -1 into 0 and set a bookmark at the
    // start of the text.
    if (Value == -1) {
        if (bookmark)
            FBookmarks->Delete(FBookmarks->IndexOf(bookmark));
        return;
    }
    // A position from outside (a state file, a script) may not fit the text any more.
    Value = std::clamp(Value, 0, TextLength());
    if (bookmark) {
        bookmark->SetPosition(TextPos(Value));
    } else {
        bookmark = FBookmarks->Add();
        bookmark->SetBmIndex(Index);
        bookmark->SetPosition(TextPos(Value));
        bookmark->SetAllowDelete(true);
        // The handler sees the bookmark already listed, with number and position filled in, so a
        // refusal has to take it out again. Moving an existing bookmark asks nobody.
        bool accept = true;
        if (OnSetBookmark)
            OnSetBookmark(this, bookmark, accept);
        if (!accept) {
            FBookmarks->Delete(FBookmarks->IndexOf(bookmark));
            return;
        }
    }
    Invalidate();
}

void TSyntMemoCore::GotoBookmark(int Index)
{
    const TBookmark* bookmark = FindBookmark(Index);
    if (!bookmark)
        return;
    SetCaretStrPos(bookmark->Position().Value());
    AnimateCaret(FAnimation->BookmarkAnim());
}

void TSyntMemoCore::ToggleBookmark(int Index)
{
    const int caret = CaretStrPos();
    TBookmark* bookmark = FindBookmark(Index);
    if (!bookmark) {
        SetBookmark(Index, caret);
        return;
    }
    if (bookmark->Line().Value() == FCaretPos.Y) {
        bool allow = true;
        if (OnDeleteBookmark)
            OnDeleteBookmark(this, bookmark, allow);
        if (allow)
            FBookmarks->Delete(FBookmarks->IndexOf(bookmark));
        else
            bookmark->SetPosition(TextPos(caret));
    } else {
        bookmark->SetPosition(TextPos(caret));
    }
    Invalidate();
}

int TSyntMemoCore::BookmarkForLine(int Line) const
{
    for (int i = 0; i < FBookmarks->Count(); ++i)
        if (const TBookmark* bookmark = FBookmarks->Items(i); bookmark->Line().Value() == Line)
            return bookmark->BmIndex();
    return -1;
}
