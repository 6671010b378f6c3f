// Folding: which spans of whole lines are folded. The spans come from the block ranges of
// the analysis, from the foldable user ranges and from the host; the folds themselves and
// the lines they hide live in TCollapsedRanges.
#include "editor/ecCollapsedRanges.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecUserRanges.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"

#include <algorithm>

namespace {

// A fold is made by turning the text offsets of a range into a first and last line, adding a
// TCollapsedRange to FCollapsed and then calling CollapsedChanged. Toggling a line looks for an
// existing fold first, then an analysis range, then a user range. Folding in bulk drops the folds
// already in the span and adds new ones without announcing each. ValidateCollapsed looks up the
// ranges now found at the positions of folds that are no longer valid and hands all the changes
// over in one call.
bool IsBlank(const QString& S)
{
    return std::all_of(S.begin(), S.end(), [](QChar c) { return c.isSpace(); });
}

// With soCallapseEmptyLines a fold ending on Last goes on over the blank lines after it.
int SwallowEmptyLines(const TSyntMemoCore& Core, int Last)
{
    if (!Core.Options().testFlag(soCallapseEmptyLines))
        return Last;
    const int lastLine = Core.LineCount() - 1;
    while (Last < lastLine && IsBlank(Core.Lines()->Strings(Last + 1)))
        ++Last;
    return Last;
}

}  // namespace

void TSyntMemoCore::ResetLineInfo(int Line)
{
    const TLineInfo* li = FLinesDesc.Get(Line);
    if (!li)
        return;
    // The row count is read before the layout is dropped, because the total must shrink by the
    // extra rows: a line laid out in 3 rows takes 2 off FLineCount.
    const int rows = li->LineCount();
    FLinesDesc.Drop(Line);
    SyncLineValue(Line);
    FLineCount -= rows - 1;
}

void TSyntMemoCore::CollapseRange(TTextRange* Range, bool Update)
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis || !Range)
        return;
    const QPoint bound = analysis->GetColRangeBound(Range);
    if (bound.x() < 0)
        return;
    const TCaretPos a = StrPosToCaretPos(TextPos(bound.x()));
    const TCaretPos b = StrPosToCaretPos(TextPos(bound.y()));
    // A range ending at a line start leaves that line open.
    int last = b.X <= 0 ? b.Y - 1 : b.Y;
    if (a.Y >= last)
        return;
    last = SwallowEmptyLines(*this, last);
    auto* fold = new TCollapsedRange(TextLine(a.Y), TextPos(bound.x()), TextPos(bound.y()), last - a.Y + 1);
    fold->SetColText(analysis->GetCollapsedText(Range));
    FCollapsed->Add(fold);
    ResetLineInfo(a.Y);
    // A caller folding many ranges passes false and calls CollapsedChanged itself once they are
    // all added.
    if (Update)
        CollapsedChanged();
}

void TSyntMemoCore::CollapseUserRange(TUserRange* Range, bool Update)
{
    if (!Range)
        return;
    const int first = Range->StartLine().Value();
    const int last = SwallowEmptyLines(*this, Range->EndLine().Value());
    if (first < 0 || last <= first)
        return;
    auto* fold = new TCollapsedRange(TextLine(first), Range->StartPos(), Range->EndPos(), last - first + 1);
    fold->SetColText(Range->CollapseIcon());
    FCollapsed->Add(fold);
    ResetLineInfo(first);
    if (Update)
        CollapsedChanged();
}

void TSyntMemoCore::CollapseLines(int StartPos, int EndPos)
{
    const TCaretPos a = StrPosToCaretPos(TextPos(StartPos));
    const TCaretPos b = StrPosToCaretPos(TextPos(EndPos));
    if (a.Y >= b.Y || b.Y >= LineCount() || a.Y < 0)
        return;
    auto* fold = new TCollapsedRange(TextLine(a.Y), TextPos(StartPos), TextPos(EndPos), b.Y - a.Y + 1);
    // The host's fold has no range behind it to be matched again, and this mark makes
    // ValidateCollapsed pass over it.
    fold->SetIsUser(true);
    FCollapsed->Add(fold);
    CollapsedChanged();
}

void TSyntMemoCore::CollapseNearest(int Line)
{
    TClientSyntAnalyzer* analysis = SyntObj();
    if (!analysis)
        return;
    // A line before the text searches from offset 0, one past the end from the end of the text,
    // and any other from the end of that line.
    int pos = 0;
    if (Line >= LineCount())
        pos = TextLength();
    else if (Line >= 0)
        pos = CaretPosToStrPos(TCaretPos{LineLength(Line), Line}).Value();
    if (TTextRange* range = analysis->GetNearestColRange(pos))
        CollapseRange(range, true);
}

bool TSyntMemoCore::ToggleCollapse(int Line)
{
    if (Line < 0 || Line >= LineCount())
        return false;
    ResetLineInfo(Line);
    if (const int index = FCollapsed->GetCollapsedIndex(TextLine(Line)); index >= 0) {
        FCollapsed->Delete(index);
        CollapsedChanged();
        return true;
    }
    const int before = FCollapsed->Count();
    if (TClientSyntAnalyzer* analysis = SyntObj())
        if (TTextRange* range = analysis->GetRangeAtLine(Line)) {
            CollapseRange(range, true);
            // CollapseRange may decline, for example when the span stays on one line, so the count
            // tells whether a fold was really added. A user range is not tried once an analysis
            // range was found.
            return FCollapsed->Count() > before;
        }
    if (TUserRange* range = FUserRanges->GetCollapsible(TextLine(Line))) {
        CollapseUserRange(range, true);
        return FCollapsed->Count() > before;
    }
    return false;
}

bool TSyntMemoCore::ToggleCollapseChildren(int Line)
{
    if (Line < 0 || Line >= LineCount())
        return false;
    ResetLineInfo(Line);
    const auto lineStart = [this](int L) { return CaretPosToStrPos(TCaretPos{0, L}).Value(); };
    if (const TCollapsedRange* fold = FCollapsed->GetCollapsed(TextLine(Line))) {
        const qint64 after = qint64(Line) + fold->LineCount();
        // Past the last line the span runs to the end of the text.
        FullExpand(lineStart(Line), after >= LineCount() ? -1 : lineStart(int(after)));
        return true;
    }
    if (TClientSyntAnalyzer* analysis = SyntObj())
        if (TTextRange* range = analysis->GetRangeAtLine(Line);
            range && range->IsClosed() && range->EndIdx() < analysis->TagCount()) {
            // Starting at the next line leaves out the range that opens on this one, so only
            // ranges lying wholly inside it are folded.
            FullCollapse(lineStart(Line + 1), analysis->Tags(range->EndIdx()).StartPos());
            return true;
        }
    if (TUserRange* range = FUserRanges->GetCollapsible(TextLine(Line))) {
        FullCollapse(lineStart(Line + 1), range->EndPos().Value());
        return true;
    }
    return false;
}

void TSyntMemoCore::FullExpand(int AStartPos, int AEndPos)
{
    if (FCollapsed->Count() == 0)
        return;
    if (AStartPos == 0 && AEndPos == -1) {
        FCollapsed->Clear();
    } else {
        if (AEndPos == -1)
            AEndPos = TextLength();
        FCollapsed->DeleteStartingIn(TextPos(AStartPos), TextPos(AEndPos));
    }
    CollapsedChanged();
}

void TSyntMemoCore::FullCollapse(int AStartPos, int AEndPos)
{
    // This must be settled before -1 is replaced by the text length, or a call for the whole text
    // would no longer be recognised.
    const bool whole = AStartPos == 0 && AEndPos == -1;
    if (AEndPos == -1)
        AEndPos = TextLength();
    TClientSyntAnalyzer* analysis = SyntObj();
    // Ranges still open are skipped below, so the analysis is completed first to let them find
    // their ends.
    if (analysis && !analysis->IsFinished())
        analysis->CompleteAnalysis();
    if (whole)
        FCollapsed->Clear();
    else
        FullExpand(AStartPos, AEndPos);

    if (analysis) {
        const int tokens = analysis->TagCount();
        for (int i = 0; i < analysis->RangeCount(); ++i) {
            TTextRange* range = analysis->Ranges(i);
            const TTagBlockCondition* rule = range->Rule();
            if (!rule || rule->NotCollapsed() || !range->IsClosed() || range->EndIdx() >= tokens ||
                range->StartIdx() < 0 || range->StartIdx() >= tokens)
                continue;
            // A level of -1 lets ranges of every level through. User ranges, handled further down,
            // are not filtered by level.
            if (FCollpseLevel != -1 && range->Level() != FCollpseLevel)
                continue;
            if (!whole && (analysis->Tags(range->StartIdx()).StartPos() < AStartPos ||
                           analysis->Tags(range->EndIdx()).EndPos() > AEndPos))
                continue;
            CollapseRange(range, false);
        }
    }
    for (int i = 0; i < FUserRanges->Count(); ++i) {
        TUserRange* range = FUserRanges->Items(i);
        if (range->EndLine() <= range->StartLine())
            continue;
        if (!whole && (range->StartPos().Value() < AStartPos || range->EndPos().Value() > AEndPos))
            continue;
        CollapseUserRange(range, false);
    }
    CollapsedChanged();
}

void TSyntMemoCore::ValidateCollapsed(bool KeepLayouts)
{
    TClientSyntAnalyzer* analysis = SyntObj();
    bool looked = false;
    std::vector<TCollapsedRanges::TRebinding> changes;
    // Changes are only collected here under their fold's index, so the indices stay good
    // throughout the loop. Without an analysis no fold is examined.
    for (int i = analysis ? FCollapsed->Count() - 1 : -1; i >= 0; --i) {
        const TCollapsedRange* fold = FCollapsed->Ranges(i);
        if (fold->Valid() || fold->IsUser())
            continue;
        looked = true;
        int start = 0;
        int end = 0;
        if (const TTextRange* range = analysis->RangeAtPos(fold->StartPos().Value())) {
            const QPoint bound = analysis->GetRangeBound(range);
            start = bound.x();
            end = bound.y();
        } else if (const TUserRange* user = FUserRanges->RangeAtPos(fold->StartPos())) {
            start = user->StartPos().Value();
            end = user->EndPos().Value();
        } else {
            // Neither kind of range lies at the fold's position any more, so it gets a line count
            // of 0, as does a span shrunk to one line.
            changes.push_back({i, TextLine(0), TextPos(0), 0});
            continue;
        }
        if (start == end)
            continue;
        const int first = StrPosToCaretPos(TextPos(start)).Y;
        const int last = StrPosToCaretPos(TextPos(end)).Y;
        // A span that no longer reaches past its first line has nothing left to fold.
        changes.push_back({i, TextLine(first), TextPos(end), first < last ? last - first + 1 : 0});
    }
    FCollapsed->Rebind(std::move(changes));
    // One examined fold is enough to announce a change, even if its span turned out empty and was
    // left alone. Otherwise KeepLayouts chooses between a plain repaint and UpdateEditor.
    if (looked)
        CollapsedChanged();
    else if (KeepLayouts)
        Invalidate();
    else
        UpdateEditor();
}
