#include "engine/ecSyntAnal_analysis.h"

#include "engine/ecMemoStrings.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <iterator>

// ---- TChangeFixer ----

int TChangeFixer::CurToOld(int CurPos) const
{
    int a = CurPos;
    for (auto it = FList.rbegin(); it != FList.rend(); ++it) {
        if (it->FPos >= a)
            continue;
        if (it->FCount > 0 && a < it->FPos + it->FCount)
            a = it->FPos;
        else
            a -= it->FCount;
    }
    return a;
}

int TChangeFixer::OldToCur(int OldPos) const
{
    int a = OldPos;
    for (const TTextChangeInfo& change : FList) {
        if (change.FPos > a)
            continue;
        if (change.FCount < 0 && a < change.FPos - change.FCount)
            a = change.FPos;
        else
            a += change.FCount;
    }
    return a;
}

int TChangeFixer::UpOldNoChange() const
{
    int value = 0;
    for (const TTextChangeInfo& change : FList) {
        if (change.FPos < value) {
            if (change.FCount < 0 && value < change.FPos - change.FCount)
                value = change.FPos;
            else
                value += change.FCount;
        }
        value = std::max(value, change.FPos + std::max(change.FCount, 0));
    }
    return value;
}

// ---- edits ----

void TClientSyntAnalyzer::TextChanged(int Pos, int Count, int Line, int LineChange)
{
    Q_UNUSED(Line)
    Q_UNUSED(LineChange)
    if (Pos < 0) {
        Clear();
        return;
    }
    ChangedAtPos(Pos);
    FChanges.Add(Pos, Count);
}

namespace {

// A range opened by a match that reached the tokens from Kept on: an edit that keeps
// only the first Kept tokens removes it.
bool OpensAfter(const TTextRange* Range, int Kept)
{
    return Range->FCondIndex >= Kept || Range->FStart >= Kept;
}

}  // namespace

void TClientSyntAnalyzer::UndoAfter(int Count)
{
    // Only the entries from the first one that any step after Count logged are looked at.
    const auto cut =
        std::partition_point(FUndo.begin(), FUndo.end(), [Count](const TUndoEntry& e) { return e.MaxCount <= Count; });
    // Newest first, so each change finds what the one after it left.
    for (auto it = FUndo.rbegin(); it != std::make_reverse_iterator(cut); ++it) {
        if (it->Count <= Count)
            continue;
        switch (it->Kind) {
        case TUndoEntry::ukTokenRule:
            if (it->Index < TagCount()) {
                TSyntToken& token = FTagList.Items(it->Index);
                token.SetRule(static_cast<TRuleCollectionItem*>(it->Object));
                token.SetTokenType(it->OldValue);
            }
            break;
        case TUndoEntry::ukRangeClosed: {
            auto* range = static_cast<TTextRange*>(it->Object);
            range->FEnd = it->OldValue2;
            range->FEndCondIndex = it->OldValue;
            // A range the edit removes is not listed again: after an edit near the start
            // that would be nearly every range, each inserted in front of the others.
            if (it->Flag && !OpensAfter(range, Count))
                FOpenedBlocks.Add(range);
            break;
        }
        case TUndoEntry::ukState:
            FCurState = it->OldValue;
            break;
        }
    }
    const size_t first = size_t(cut - FUndo.begin());
    FUndo.erase(std::remove_if(cut, FUndo.end(), [Count](const TUndoEntry& e) { return e.Count > Count; }), FUndo.end());
    // The entries kept after the cut still carry the maxima of the removed ones.
    int maxCount = first == 0 ? INT_MIN : FUndo[first - 1].MaxCount;
    for (size_t i = first; i < FUndo.size(); ++i)
        FUndo[i].MaxCount = maxCount = std::max(maxCount, FUndo[i].Count);
}

void TClientSyntAnalyzer::ChangedAtPos(int APos)
{
    CancelFinishThread();
    {
        std::lock_guard lock(*FDataAccess);
        InvalidateFrom(APos);
    }
    IdleAppend();
}

void TClientSyntAnalyzer::InvalidateFrom(int APos)
{
    FFinished = false;
    FBreakIdle = true;
    if (FIdleTimer)
        FIdleTimer->stop();

    const TSyntMemoStrings* store = TextSource();
    TSyntAnalyzer* owner = Owner();
    const int length = store ? store->TextLength() : 0;
    int restart = APos - 1;
    // Without the log nothing after the text's beginning can be undone.
    const bool fromScratch = !FKeepUndo;
    if (fromScratch || (owner && length <= owner->FullRefreshSize()))
        restart = 0;
    else if (owner && store && owner->RestartFromLineStart())
        restart = std::min(restart, store->LineIndex(store->StrToCaret(APos).Y) - 1);

    // Regions: those starting after the restart point go; those whose end match reaches
    // it are open again, and the end match is read again.
    for (int i = SubLexerRangeCount() - 1; i >= 0; --i) {
        TSubLexerRange* region = FSubLexerBlocks[size_t(i)].get();
        if (region->StartPos() > restart) {
            restart = std::min(restart, region->CondStartPos());
            EraseRegion(i);
        } else if (!region->IsOpen() && region->CondEndPos() > restart) {
            restart = std::min(restart, region->CondEndStart() >= 0 ? region->CondEndStart() : region->EndPos());
            ReopenRegion(i);
        }
    }

    // Tokens from the one at the restart point on; the first edit since the last pass
    // keeps them for painting until the parse catches up.
    FTagList.ClearFromPos(restart, FSavedTags.IsEmpty() ? &FSavedTags : nullptr);
    const int kept = TagCount();
    const int resumeAt = kept > 0 ? FTagList.Last().EndPos() : 0;

    // The parse resumes where the last kept token ends: whatever was opened or ended from
    // there on happens again.
    for (int i = SubLexerRangeCount() - 1; i >= 0; --i) {
        TSubLexerRange* region = FSubLexerBlocks[size_t(i)].get();
        if (region->CondStartPos() >= resumeAt)
            EraseRegion(i);
        else if (!region->IsOpen() && region->CondEndStart() >= resumeAt)
            ReopenRegion(i);
    }

    FLastAnalPos = 0;
    while (!FRegionCloses.empty() && FRegionCloses.back().Count >= kept)
        FRegionCloses.pop_back();
    // Block rules not applied yet stay pending.
    FStartSepRangeAnal = std::min(FStartSepRangeAnal, kept);

    // What the steps after the kept tokens did to earlier tokens and ranges, and to the
    // parser state.
    UndoAfter(kept);
    // Undoing every step would have brought back the state the text begins in.
    const int state = fromScratch ? 0 : FCurState;
    TrimStateChanges();
    FCurState = state;
    FKeepUndo = true;

    // Ranges opened by a match that reached the removed tokens go.
    const auto opensAfter = [kept](const TTextRange* r) { return OpensAfter(r, kept); };
    for (int i = FOpenedBlocks.Count() - 1; i >= 0; --i)
        if (opensAfter(Opened(i)))
            FOpenedBlocks.Delete(i);
    // The list is sorted by start. Those starting after the last kept token all go, in
    // one piece; before them only those starting within FRangeReach tokens of the end of
    // the kept tokens can go.
    const auto firstStartingAfter = [this](int Pos) {
        int lo = 0;
        int hi = FRanges.Count();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Ranges(mid)->StartPos() > Pos)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const int allGone = kept > 0 ? firstStartingAfter(Tags(kept - 1).StartPos()) : 0;
    const int reachFrom = kept - 1 - FRangeReach;
    const int mayGo = reachFrom > 0 ? firstStartingAfter(Tags(reachFrom).StartPos() - 1) : 0;
    int firstGone = -1;
    if (allGone < FRanges.Count()) {
        FDeadRanges.Add(FRanges.ExtractFrom(allGone));
        firstGone = allGone;
    }
    for (int i = std::min(allGone, FRanges.Count()) - 1; i >= mayGo; --i)
        if (opensAfter(Ranges(i))) {
            FDeadRanges.Add({FRanges.Extract(i)});
            firstGone = i;
        }
    if (firstGone >= 0) {
        RenumberRanges(firstGone);
        FCurDynamic.removeIf([kept](const TTextRange* r) { return r->FCondIndex >= kept || r->FStart >= kept; });
    }
    // Separators from the first one an edit after the kept tokens may remove.
    const auto cut = std::partition_point(FLineBreaks.begin(), FLineBreaks.end(),
                                          [kept](const std::unique_ptr<TLineBreak>& b) { return b->FMaxCut <= kept; });
    // The kept ones move up in order; the removed ones end up behind them.
    const size_t firstCut = size_t(cut - FLineBreaks.begin());
    auto keptEnd = cut;
    for (auto it = cut; it != FLineBreaks.end(); ++it)
        if ((*it)->FMatchCount <= kept && (*it)->FRefTag < kept)
            std::iter_swap(keptEnd++, it);
    if (keptEnd == FLineBreaks.begin()) {
        // All go: the vector itself is handed over instead of copied.
        FDeadLineBreaks.push_back(std::move(FLineBreaks));
        FLineBreaks.clear();
    } else if (keptEnd != FLineBreaks.end()) {
        FDeadLineBreaks.emplace_back(std::make_move_iterator(keptEnd), std::make_move_iterator(FLineBreaks.end()));
        FLineBreaks.erase(keptEnd, FLineBreaks.end());
    }
    // The separators kept after the cut still carry the maxima of the removed ones.
    for (size_t i = firstCut; i < FLineBreaks.size(); ++i)
        FLineBreaks[i]->FMaxCut = std::max({FLineBreaks[i]->FMatchCount, FLineBreaks[i]->FRefTag + 1,
                                            i == 0 ? INT_MIN : FLineBreaks[i - 1]->FMaxCut});
    FNextTokIndex = -1;
}
