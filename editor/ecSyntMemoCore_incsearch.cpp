// Incremental search, the jump between the delimiters of a block, and the user ranges
// made from the selection.
#include "editor/EditorHost.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecSyntAnal.h"

#include <algorithm>

// Keeps an incremental search going between a start and a stop, and serves two neighbours: the
// jump between block delimiters and the user ranges built from the selection. IncSearchStart fixes
// the position that each later SetIncSearchStr searches from; without a started search that call
// does nothing. Changing direction or case sensitivity ends a running search, and
// OnIncSearchChange reports each step.
void TSyntMemoCore::IncSearchStart(int FromPos)
{
    if (!EditorHasWindow(FHost))
        return;
    if (!FHost->Focused())
        FHost->SetFocus();
    FIncSearch = true;
    FIncSearchStr.clear();
    // An empty text has no last character: the search starts at 0 there.
    FIncSearchPos = FromPos == -1 ? CaretStrPos() : std::clamp(FromPos, 0, std::max(0, TextLength() - 1));
    if (OnIncSearchChange)
        OnIncSearchChange(this, isStart);
}

void TSyntMemoCore::IncSearchStop()
{
    if (!FIncSearch)
        return;
    FIncSearch = false;
    if (OnIncSearchChange)
        OnIncSearchChange(this, isStop);
}

// Searches from the start position, not the caret, so a longer string can extend the match already
// found. When nothing is found, the previous string, caret and mark stay and no event is sent.
void TSyntMemoCore::SetIncSearchStr(const QString& Value)
{
    if (!FIncSearch)
        return;
    // The search wants 1-based positions: a match may start right at the start position.
    const int found =
        FindSubStrDirectional(Lines()->Text(), Value, FIncSearchPos + 1, FIncSearchBack, FIncSearchIgnoreCase);
    if (found == 0)
        return;
    FIncSearchStr = Value;
    // In "one two", searching "two" from the start gives found 5 and start 4; the caret goes to 7
    // forwards, or to 4 when searching backwards.
    const int start = found - 1;
    SetCaretStrPos(FIncSearchBack ? start : start + int(Value.size()));
    SetSearchMark(start, int(Value.size()), false);
    if (OnIncSearchChange)
        OnIncSearchChange(this, isStrChange);
}

void TSyntMemoCore::SetIncSearchBack(bool Value)
{
    if (Value == FIncSearchBack)
        return;
    // Stored before the stop, so a handler of isStop already sees the new direction.
    FIncSearchBack = Value;
    IncSearchStop();
}

void TSyntMemoCore::SetIncSearchIgnoreCase(bool Value)
{
    if (Value == FIncSearchIgnoreCase)
        return;
    FIncSearchIgnoreCase = Value;
    IncSearchStop();
}

bool TSyntMemoCore::JumpToMatchDelim()
{
    const TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis)
        return false;
    const int pos = CaretStrPos();
    const int tokens = analysis->TagCount();
    for (int i = 0; i < analysis->RangeCount(); ++i) {
        const TTextRange* range = analysis->Ranges(i);
        // Open ranges have no closing token to jump to, and the indexes must fit the token list
        // before Tags is asked.
        if (!range->IsClosed() || range->StartIdx() < 0 || range->StartIdx() >= tokens || range->EndIdx() >= tokens)
            continue;
        const TSyntToken& open = analysis->Tags(range->StartIdx());
        const TSyntToken& close = analysis->Tags(range->EndIdx());
        int target = -1;
        // EndPos lies behind the last character, so a caret just after a delimiter counts too.
        // With delimiters at 10..11 and 20..21, a caret at 11 jumps to 20 and one at 21 to 10.
        if (open.StartPos() <= pos && pos <= open.EndPos())
            target = close.StartPos();
        else if (close.StartPos() <= pos && pos <= close.EndPos())
            target = open.StartPos();
        if (target >= 0) {
            SetCaretStrPos(target);
            return true;
        }
    }
    return false;
}

TUserRange* TSyntMemoCore::CreateUserRange(bool ACollapsable, const QString& AStyle, TLineBreakBound ALineBreaks)
{
    if (FSelLength == 0)
        return nullptr;
    return FUserRanges->AddRange(TextPos(FSelStart), TextPos(FSelStart + FSelLength), ACollapsable, AStyle,
                                 ALineBreaks);
}

// Without a selection the caret position decides; otherwise the range is looked up by the
// selection's start and length.
TUserRange* TSyntMemoCore::CurrentUserRange() const
{
    if (FSelLength == 0)
        return FUserRanges->RangeAtPos(TextPos(CaretStrPos()));
    return FUserRanges->RangeAtSel(TextPos(FSelStart), FSelLength);
}
