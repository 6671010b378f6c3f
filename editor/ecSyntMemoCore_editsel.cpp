// Deleting the selection and emptying the text, on top of the editing primitives.
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"

#include <algorithm>

// Deletion works on pairs of text offsets: a column block gives one pair per row that reaches it,
// a plain selection gives a single pair. With soNoReadOnly the pairs are deleted as they stand;
// otherwise they are first cut down to the parts whose styles allow writing. Either way the caret
// is set to the start of a piece before DeleteText removes it, and pieces go from the end of the
// text backwards.
void TSyntMemoCore::ClearSelection()
{
    if (!CanClearSelection())
        return;
    BeginUpdate();
    std::vector<std::pair<int, int>> spans;
    if (FSelectMode == msColumn) {
        // Bottom up, so the rows still to be deleted keep their offsets.
        for (int y = FBlock.bottom(); y >= FBlock.top(); --y) {
            const int length = LineLength(y);
            const int from = LogToLinesPos({FBlock.left(), y}).X;
            if (from >= length)
                continue;
            // A short row loses only what it has: with 5 characters and a block over columns 3 to
            // 8, the 2 characters from 3 to 5 go.
            const int to = std::min(length, LogToLinesPos({FBlock.right(), y}).X);
            const int start = CaretPosToStrPos({from, y}).Value();
            spans.emplace_back(start, start + std::max(0, to - from));
        }
    } else {
        spans.emplace_back(FSelStart, FSelStart + FSelLength);
    }
    if (FOptionsEx.testFlag(soNoReadOnly)) {
        for (const auto& [start, end] : spans) {
            FCaretPos = StrPosToCaretPos(TextPos(start));
            DeleteText(end - start);
        }
    } else {
        DeleteWritableParts(spans);
    }
    ResetSelection();
    EndUpdate(true);
}

void TSyntMemoCore::DeleteWritableParts(const std::vector<std::pair<int, int>>& Spans)
{
    std::vector<std::pair<int, int>> parts;
    for (const auto& [start, end] : Spans) {
        // -1 means no writable run is open. A span 10 to 20 with read-only text from 13 to 15
        // yields 10 to 13 and 15 to 20.
        int partStart = -1;
        int p = start;
        while (p < end) {
            TStyleEntries list;
            const int next = GetStyleList(p, list, 55, true);
            const bool readOnly = StylesReadOnly(list);
            if (readOnly && partStart >= 0) {
                parts.emplace_back(partStart, p);
                partStart = -1;
            } else if (!readOnly && partStart < 0) {
                partStart = p;
            }
            // A style source without a run end covers the rest of the span.
            if (next <= p)
                break;
            p = next;
        }
        if (partStart >= 0)
            parts.emplace_back(partStart, end);
    }
    // Column spans arrive bottom up but their parts run forwards, so sorting is needed before the
    // backward walk can keep the earlier offsets valid.
    std::sort(parts.begin(), parts.end());
    BeginUpdate();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        FCaretPos = StrPosToCaretPos(TextPos(it->first));
        DeleteText(it->second - it->first);
    }
    EndUpdate(true);
}

void TSyntMemoCore::Clear()
{
    BeginUpdate();
    Lines()->Clear();
    SetCaretPos(TCaretPos{0, 0});
    EndUpdate(true);
}
