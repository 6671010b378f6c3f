// A change of the text: every position the editor remembers (selection, bookmarks,
// markers, folds, user ranges, search marks) follows it, then the clients and the events
// hear of it.
#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecMarker.h"
#include "editor/ecSyncEdit.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

#include <algorithm>

namespace {

// A position after a change of Count characters at Pos (inserted when positive, deleted
// when negative): what lies before stays, what lies after moves, and what was deleted
// lands on Pos.
int ShiftPos(int X, int Pos, int Count)
{
    if (X <= Pos)
        return X;
    return std::max(X + Count, Pos);
}

}  // namespace

void TSyntMemoCore::DoTextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    BeginUpdate();
    FMarkedSelStart = -1;
    if (Pos < 0) {
        FSelStart = 0;
        FSelLength = 0;
        FLeftTopPos = TCaretPos{0, 0};
        FTopSubLine = 0;
        if (FSyntRanges)
            FSyntRanges->TextChanged(Pos, Count, 0, LineChange);
        CheckMonoFont();
        // The analysis in use was restarted by whoever owns it (this editor just above, or
        // the text source before it told its clients): the refresh only lays the text out
        // again, so a shared analysis is not restarted once per editor.
        RefreshSyntaxAll(false);
        SetCaretPos(FCaretPos);
    } else {
        const int line = Lines()->StrToCaret(Pos).Y;
        if (FSyntRanges)
            FSyntRanges->TextChanged(Pos, Count, line, LineChange);

        const int lines = LineCount();
        if (FOptions.testFlag(soPersistentBlocks) && lines > 0) {
            if (FSelectMode != msColumn) {
                const int start = ShiftPos(FSelStart, Pos, Count);
                const int end = ShiftPos(FSelStart + FSelLength, Pos, Count);
                FSelStart = start;
                FSelLength = std::max(0, end - start);
            } else if (LineChange != 0 && FBlock.top() >= line) {
                const int last = lines - 1;
                const int top = std::min(FBlock.top() + LineChange, last);
                const int bottom = std::min(FBlock.bottom() + LineChange, last);
                FBlock.moveTop(std::max(0, top));
                FBlock.setBottom(std::max(FBlock.top(), bottom));
            }
        } else {
            ResetSelection();
        }

        for (int i = FBookmarks->Count() - 1; i >= 0; --i) {
            TBookmark* bookmark = FBookmarks->Items(i);
            const int at = bookmark->Position().Value();
            if (bookmark->AllowDelete() && Count < 0 && Pos <= at && at < Pos - Count) {
                bool allow = true;
                if (OnDeleteBookmark)
                    OnDeleteBookmark(this, bookmark, allow);
                if (allow) {
                    FBookmarks->Delete(FBookmarks->IndexOf(bookmark));
                    continue;
                }
            }
            bookmark->SetPosition(TextPos(ShiftPos(at, Pos, Count)));
        }

        for (auto& marker : FMarkers)
            *marker = TMarker(TextPos(ShiftPos(marker->Position().Value(), Pos, Count)), marker->CaretPos(),
                              marker->ScrollPos());

        FCollapsed->TextChanged(TextPos(Pos), Count, LineChange);

        for (int i = FUserRanges->Count() - 1; i >= 0; --i) {
            TUserRange* range = FUserRanges->Items(i);
            const int start = ShiftPos(range->StartPos().Value(), Pos, Count);
            const int end = ShiftPos(range->EndPos().Value(), Pos, Count);
            if (start >= end)
                FUserRanges->Delete(i);
            else
                range->SetBounds(TextPos(start), TextPos(end));
        }

        AdjustLineList(Lines()->StrToCaret(Pos), LineChange);
        if (FLeftTopPos.Y > std::max(0, lines - 1)) {
            FLeftTopPos.Y = std::max(0, lines - 1);
            FTopSubLine = 0;
        }
    }

    if (FOptionsEx.testFlag(soKeepSearchMarks) && Pos >= 0) {
        std::vector<std::pair<int, int>> kept;
        for (int i = 0; i < FSearchMarks->Count(); ++i) {
            const TRange* mark = FSearchMarks->Items(i);
            const int start = ShiftPos(mark->StartPos(), Pos, Count);
            const int end = ShiftPos(mark->EndPos(), Pos, Count);
            if (start < end)
                kept.emplace_back(start, end);
        }
        FSearchMarks->Clear();
        for (auto [start, end] : kept)
            FSearchMarks->Add(std::make_unique<TRange>(start, end));
    } else {
        FSearchMarks->Clear();
    }

    FSyncEditing->TextChanged(Pos, Count);
    FSyntClients.TextChanged(Sender, Pos, Count, LineChange);
    if (OnTextChanged)
        OnTextChanged(this, Pos, Count, LineChange);
    if (Pos < 0 || LineChange != 0)
        UpdateLineNumbersWidth();
    Change();
    EndUpdate();
    // The bars and the caret were left alone while the change was being followed.
    if (FUpdateCount == 0) {
        UpdateScrollBars();
        UpdateCaret();
    }
}
