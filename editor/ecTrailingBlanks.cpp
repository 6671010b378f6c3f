// Trailing blanks of lines: which lines end in them, and taking them away as one edit.

#include "editor/ecTrailingBlanks.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

#include <utility>

namespace {

// 1-based index of the last character that is neither a space nor a tab; 0 when there is
// none. Only these two are blanks a save may drop: a form feed ending a page, a no-break
// space or an ideographic space at a line's end is content the user put there.
int LastNonBlank(const QString& S)
{
    for (int i = int(S.size()) - 1; i >= 0; --i)
        if (S[i] != u' ' && S[i] != u'\t')
            return i + 1;
    return 0;
}

bool IsChanged(TLineState State)
{
    return State == lsModified || State == lsNew;
}

}  // namespace

std::vector<int> LinesWithTrailingBlanks(const TSyntMemoStrings& Lines, bool ChangedOnly)
{
    std::vector<int> out;
    for (int line = 0; line < Lines.Count(); ++line) {
        if (ChangedOnly && !IsChanged(Lines.GetLineState(line)))
            continue;
        const QString s = Lines.Get(line);
        if (LastNonBlank(s) < s.size())
            out.push_back(line);
    }
    return out;
}

void StripTrailingBlanks(TSyntMemoCore& Memo, const std::vector<int>& LineNumbers, bool WithUndo)
{
    if (Memo.ReadOnly() || Memo.LineCount() == 0)
        return;
    const TSyntMemoStrings& lines = *Memo.Lines();
    std::vector<std::pair<int, int>> spans;
    for (int line : LineNumbers) {
        if (line < 0 || line >= lines.Count())
            continue;
        const QString s = lines.Get(line);
        const int keep = LastNonBlank(s);
        if (keep < s.size()) {
            const int start = lines.LineIndex(line) - 1 + keep;
            spans.emplace_back(start, start + int(s.size()) - keep);
        }
    }
    const TCaretPos caret = Memo.CaretPos();
    Memo.BeginUpdate();
    // Protected text and the host's veto hold here as for any deletion: a save must not
    // change what the user cannot.
    Memo.DeleteWritableParts(spans);
    Memo.SetCaretPos(caret);
    Memo.EndUpdate(true);
    if (!WithUndo)
        Memo.ClearUndo();
}
