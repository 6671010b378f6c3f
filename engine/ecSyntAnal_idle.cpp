#include "engine/ecSyntAnal_analysis.h"

#include "engine/ecMemoStrings.h"

#include <QElapsedTimer>
#include <QTimer>

void TClientSyntAnalyzer::IdleAppend()
{
    TSyntAnalyzer* owner = Owner();
    if ((FFinished && !FFinishFailed) || !owner || !FIdleTimer)
        return;
    FIdleTimer->stop();
    FIdleTimer->setInterval(int(std::min<uint>(FRepeateAnalysis ? owner->IdleAppendDelay() : owner->IdleAppendDelayInit(),
                                               uint(INT_MAX))));
    FIdleTimer->start();
}

bool TClientSyntAnalyzer::IsIdlePending() const { return FIdleTimer && FIdleTimer->isActive(); }

int TClientSyntAnalyzer::IdleDelay() const { return IsIdlePending() ? FIdleTimer->interval() : -1; }

void TClientSyntAnalyzer::ScheduleNextSlice()
{
    // The follow-up of a slice comes through the event loop like any timer, so input and
    // painting are served between slices.
    FIdleTimer->stop();
    FIdleTimer->setInterval(0);
    FIdleTimer->start();
}

void TClientSyntAnalyzer::IdleTimerTick()
{
    if (FIdleProc || FDisableIdleAppend)
        return;
    FIdleTimer->stop();
    FBreakIdle = false;
    FIdleProc = true;
    bool more = false;
    try {
        more = RunIdleSlice();
    } catch (...) {
        FIdleProc = false;
        IdleSliceFailed(std::current_exception());
        return;
    }
    FIdleProc = false;
    if (more && !FBreakIdle && !FFinished)
        ScheduleNextSlice();
}

void TClientSyntAnalyzer::IdleSliceFailed(std::exception_ptr Error)
{
    // The step may have been left half done (its undo records written, not every change
    // they stand for made): it is undone as an edit at its start would undo it. Nothing is scheduled: a rule that fails every time would fail again
    // at once; the next edit or IdleAppend parses on from there.
    try {
        CancelFinishThread();
        std::lock_guard lock(*FDataAccess);
        InvalidateFrom(FStepFrom);
    } catch (...) {
        // Not even that (out of memory): everything goes, and the next edit starts anew.
        try {
            Clear();
        } catch (...) {
        }
    }
    if (FIdleTimer)
        FIdleTimer->stop();
    ReportFailure(Error);
}

void TClientSyntAnalyzer::ApplyBlockRules(QStringView Source, int N)
{
    TSyntAnalyzer* owner = Owner();
    FlushRegionCloses(N - 1);
    SetStepCount(N);
    const TRuleCollectionItem* rule = Tags(N - 1).Rule();
    TSyntAnalyzer* lexer = rule ? rule->SyntOwner() : nullptr;
    if (!lexer)
        lexer = owner;
    owner->CheckBlockRules(this, Source, lexer != owner, N);
    if (lexer != owner)
        lexer->CheckBlockRules(this, Source, false, N);
    FStartSepRangeAnal = N;
    FlushRegionCloses(N);
}

void TClientSyntAnalyzer::FlushRegionCloses(int UpTo)
{
    // A region that ended when there were Count tokens closes its ranges right after the
    // block rules of those tokens, as it would have in the step that read on from there.
    while (!FRegionCloses.empty() && FRegionCloses.front().Count <= UpTo) {
        const TRegionClose close = FRegionCloses.front();
        FRegionCloses.pop_front();
        SetStepCount(close.Count + 1);
        CloseOpenRangesAt(close.FromTagIdx, close.Count - 1);
    }
}

bool TClientSyntAnalyzer::RunIdleSlice()
{
    TSyntAnalyzer* owner = Owner();
    const TSyntMemoStrings* store = TextSource();
    if (!owner || !store)
        return false;
    const QStringView source = store->Text();
    const qint64 budget = qint64(FIdleSliceUs) * 1000;
    QElapsedTimer clock;
    clock.start();
    // Only the finishing pass is left to run again after it failed.
    if (FFinished) {
        if (FFinishFailed) {
            FStepFrom = TagCount() > 0 ? Tags(TagCount() - 1).StartPos() : 0;
            Finished();
        }
        return false;
    }
    int pos = 0;
    while (!FBreakIdle && !FFinished) {
        pos = std::max(pos, NextParsePos());
        FStepFrom = pos - 1;
        if (!ParseNextToken(source, pos)) {
            if (clock.nsecsElapsed() >= budget)
                return true;
            continue;
        }
        if (owner->IsSeparateBlocks()) {
            while (FStartSepRangeAnal < TagCount()) {
                FStepFrom = Tags(FStartSepRangeAnal).StartPos();
                ApplyBlockRules(source, FStartSepRangeAnal + 1);
                if (FBreakIdle)
                    return false;
                if (FStartSepRangeAnal < TagCount() && clock.nsecsElapsed() >= budget)
                    return true;
            }
        }
        FStepFrom = TagCount() > 0 ? Tags(TagCount() - 1).StartPos() : 0;
        if (owner->IsSeparateBlocks())
            FlushRegionCloses(TagCount());
        Finished();
    }
    return false;
}

void TClientSyntAnalyzer::SetDisableIdleAppend(bool Value)
{
    if (FDisableIdleAppend == Value)
        return;
    FDisableIdleAppend = Value;
    if (!FFinished)
        IdleTimerTick();
}

// ---- synchronous parsing ----

void TClientSyntAnalyzer::AppendToPos(int APos)
{
    TSyntAnalyzer* owner = Owner();
    const TSyntMemoStrings* store = TextSource();
    if (!owner || !store || store->TextLength() == 0 || FFinished)
        return;
    const QStringView source = store->Text();
    int pos = NextParsePos();
    while (qint64(pos) - 1 <= qint64(APos) + 1) {
        if (ParseNextToken(source, pos)) {
            if (!owner->IsSeparateBlocks())
                Finished();
            else if (!FIdleProc && !IsIdlePending())
                IdleAppend();
            return;
        }
    }
}

void TClientSyntAnalyzer::TryAppend(int APos)
{
    if (!FSavedTags.IsEmpty()) {
        const int limit = std::max(FChanges.OldToCur(FSavedTags[0].StartPos()), FChanges.UpOldNoChange());
        if (limit != 0 && limit < APos) {
            AppendToPos(limit);
            return;
        }
    }
    AppendToPos(APos);
}

void TClientSyntAnalyzer::Analyze(bool ResetContent)
{
    if (FFinished)
        return;
    const TSyntMemoStrings* store = TextSource();
    if (!ResetContent || !Owner()) {
        AppendToPos(store ? store->TextLength() : 0);
        return;
    }
    AnalyzeWhole(true);
}

void TClientSyntAnalyzer::AnalyzeOnce()
{
    if (FFinished)
        return;
    if (!Owner()) {
        Analyze(false);
        return;
    }
    AnalyzeWhole(false);
}

void TClientSyntAnalyzer::AnalyzeWhole(bool KeepUndo)
{
    const TSyntMemoStrings* store = TextSource();
    const int length = store ? store->TextLength() : 0;
    TSyntAnalyzer* owner = Owner();
    // Everything at once: the block rules run with each token.
    struct Restore {
        TSyntAnalyzer* lexer;
        int saved;
        ~Restore() { lexer->SetSeparateBlocksCache(saved); }
    } restore{owner, owner->SeparateBlocksCache()};
    owner->SetSeparateBlocksCache(2);
    Clear();
    FKeepUndo = KeepUndo;
    AppendToPos(length);
}

void TClientSyntAnalyzer::CompleteAnalysis()
{
    const TSyntMemoStrings* store = TextSource();
    AppendToPos(store ? store->TextLength() : 0);
    TSyntAnalyzer* owner = Owner();
    if (owner && store && !FFinished && owner->IsSeparateBlocks()) {
        const QStringView source = store->Text();
        while (FStartSepRangeAnal < TagCount())
            ApplyBlockRules(source, FStartSepRangeAnal + 1);
        FlushRegionCloses(TagCount());
    }
    FBreakIdle = true;
    Finished();
}

int TClientSyntAnalyzer::TokenAtPos(int Pos)
{
    AppendToPos(Pos);
    return FTagList.RangeAt(Pos);
}
