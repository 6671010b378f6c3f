#include "engine/ecSyntAnal_finish.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"

#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

namespace {

// Conditions that pin a token's text or form: what the full-bound highlight covers.
int BoundTokenCount(const TTagBlockCondition* Rule)
{
    if (!Rule)
        return 1;
    int count = 0;
    TConditionCollection* conditions = Rule->ConditionList();
    for (int i = 0; i < conditions->Count(); ++i) {
        const TTagConditionType type = conditions->Items(i)->CondType();
        if (type == tcEqual || type == tcMask || type == tcStrictMask)
            ++count;
    }
    return std::max(count, 1);
}

// The text of a failed pass or slice, for the report and the client.
QString FailureMessage(std::exception_ptr Error)
{
    QString reason;
    try {
        std::rethrow_exception(Error);
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("out of memory");
    } catch (const std::exception& e) {
        reason = ExceptionMessage(e);
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    return QStringLiteral("Syntax analysis failed: %1").arg(reason);
}

// What a range lays on the text for a line's measure: its place in current positions and
// its style or separator rule; false for what takes no part. Ranges that style only while
// their text range is active, and whole-line highlights, do not: a measure never shows
// them. Old collections answer through the edits since their pass, so their places are
// mapped as the queries map them, and a range the edits squeezed to nothing lays nothing.
bool LaidRange(const TRange* Range, const TChangeFixer* Changes, int& Start, int& End, const void*& What)
{
    What = nullptr;
    if (const auto* styled = dynamic_cast<const TStyledRange*>(Range)) {
        if (styled->FRange || (styled->FFlags & TStyledRange::sfLineHighlight))
            return false;
        What = styled->Style();
    } else if (const auto* lineBreak = dynamic_cast<const TLineBreakRange*>(Range)) {
        What = lineBreak->FRule;
    }
    Start = Changes ? Changes->OldToCur(Range->StartPos()) : Range->StartPos();
    End = Changes ? Changes->OldToCur(Range->EndPos()) : Range->EndPos();
    return Start < End;
}

// Level by level and in order (mapping keeps the order), without copies: a line of tens
// of megabytes holds millions of ranges. The same ranges fill the same levels; where
// they do not, the layouts are made again, which is never wrong.
bool SameLaidRanges(const TRangeCollection* Old, const TRangeCollection* New, const TChangeFixer& Changes)
{
    if (!Old || !New)
        return Old == New;
    const int levels = std::max(Old->LevelCount(), New->LevelCount());
    for (int level = 0; level < levels; ++level) {
        const TRangeList* oldList = level < Old->LevelCount() ? Old->Levels(level) : nullptr;
        const TRangeList* newList = level < New->LevelCount() ? New->Levels(level) : nullptr;
        const int oldCount = oldList ? oldList->Count() : 0;
        const int newCount = newList ? newList->Count() : 0;
        int i = 0;
        int j = 0;
        for (;;) {
            int oldStart = 0, oldEnd = 0, newStart = 0, newEnd = 0;
            const void* oldWhat = nullptr;
            const void* newWhat = nullptr;
            while (i < oldCount && !LaidRange(static_cast<const TRange*>(oldList->Items(i)), &Changes, oldStart, oldEnd, oldWhat))
                ++i;
            while (j < newCount && !LaidRange(static_cast<const TRange*>(newList->Items(j)), nullptr, newStart, newEnd, newWhat))
                ++j;
            if (i == oldCount || j == newCount) {
                if (i != oldCount || j != newCount)
                    return false;
                break;
            }
            if (oldStart != newStart || oldEnd != newEnd || oldWhat != newWhat)
                return false;
            ++i;
            ++j;
        }
    }
    return true;
}

}  // namespace

TSyntFinishThread::TSyntFinishThread(TClientSyntAnalyzer* AOwner, int TextLength, quint64 Generation,
                                     QObject* Notifier, TFinishDeferred Deferred, TFinishProbe Probe)
    : FOwner(AOwner), FAccess(AOwner->DataAccess()), FTextLength(TextLength), FGeneration(Generation),
      FNotifier(Notifier), FDeferred(Deferred), FProbe(std::move(Probe))
{
}

std::shared_ptr<TSyntFinishThread> TSyntFinishThread::Create(TClientSyntAnalyzer* AOwner, int TextLength,
                                                             quint64 Generation, QObject* Notifier,
                                                             TFinishDeferred Deferred, TFinishProbe Probe)
{
    auto thread = std::make_shared<TSyntFinishThread>(AOwner, TextLength, Generation, Notifier, Deferred,
                                                      std::move(Probe));
    try {
        // Execute lets nothing escape: a failure travels with the notice.
        std::thread([self = thread] { self->Execute(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had (process limits): the pass runs here rather than never; its
        // notice still comes through the event loop.
        thread->Execute();
    }
    return thread;
}

void TSyntFinishThread::Execute()
{
    if (Terminated())
        return;
    std::lock_guard lock(*FAccess);
    // The analysis may be gone by now; its destruction cancelled this pass before it
    // took the lock, so the flag tells before anything of it is read.
    if (Terminated())
        return;
    try {
        if (!RunStages())
            return;
        FCompleted = true;
    } catch (...) {
        // Taking the exception needs no memory: out of memory travels like any other.
        FFailure = std::current_exception();
    }
    // A cancelled pass has nobody to tell.
    if (Terminated())
        return;
    try {
        // Posted under the lock: the analysis frees the context object only under it.
        QMetaObject::invokeMethod(FNotifier, "FinishThreadCompleted", Qt::QueuedConnection);
    } catch (...) {
        // Not even the notice could be had (out of memory). The analysis shows a pass
        // still running until the next edit cancels it and starts another.
        std::fputs("Syntax analysis: the finishing pass could not post its notice\n", stderr);
    }
}

bool TSyntFinishThread::RunStages()
{
    Probe(fsSubLexerStyles);
    if (!BuildSubLexerStyles() || Terminated())
        return false;
    Probe(fsRangeDerivatives);
    if (!BuildRangeDerivatives() || Terminated())
        return false;
    Probe(fsLineBreaks);
    return BuildLineBreaks() && !Terminated();
}

bool TSyntFinishThread::BuildSubLexerStyles()
{
    for (int i = FOwner->SubLexerRangeCount() - 1; i >= 0; --i) {
        if (Terminated())
            return false;
        const TSubLexerRange* region = FOwner->SubLexerRanges(i);
        TSyntaxFormat* style = region->Rule() ? region->Rule()->Style() : nullptr;
        if (!style)
            continue;
        // A region still open reaches the end of the text: an end of -1 would put the
        // range out of order on its level, and the searches would miss its neighbours.
        const int end = region->IsOpen() ? std::max(FTextLength, region->StartPos()) : region->EndPos();
        auto styled = std::make_unique<TStyledRange>(region->StartPos(), end, style);
        styled->FFlags = TStyledRange::sfSubLexer;
        FRangeStylesBuilt.Add(std::move(styled));
    }
    return true;
}

bool TSyntFinishThread::BuildStaplesAndFolds(TClientSyntAnalyzer* Owner, TRangeCollectionBuilder* Staples,
                                             TRangeCollectionBuilder* Folds, const TSyntAnalyzer::TBoundDefEvent& OnStaple,
                                             const TSyntAnalyzer::TBoundDefEvent& OnCollapse,
                                             const std::function<bool()>& Stop)
{
    // Asked after every handler too: one that edited the text changed the ranges and
    // tokens under the loop.
    const auto stopped = [&Stop] { return Stop && Stop(); };
    for (int i = 0; i < Owner->RangeCount(); ++i) {
        if (stopped())
            return false;
        TTextRange* range = Owner->Ranges(i);
        TTagBlockCondition* rule = range->Rule();
        const int tokenCount = Owner->TagCount();
        const auto validToken = [tokenCount](int t) { return t >= 0 && t < tokenCount; };
        if (!rule || !validToken(range->StartIdx()) || !range->IsClosed() || !validToken(range->EndIdx()))
            continue;
        if (Staples && rule->DrawStaple()) {
            int s = range->StartIdx();
            int e = range->EndIdx();
            if (OnStaple) {
                OnStaple(Owner, range, s, e);
                if (stopped())
                    return false;
            }
            if (e != -1 && validToken(s) && validToken(e))
                Staples->Add(std::make_unique<TBlockStaple>(Owner->Tags(s).StartPos(), Owner->Tags(e).EndPos(), rule));
        }
        if (Folds && !rule->NotCollapsed()) {
            int s = range->StartIdx();
            int e = range->EndIdx();
            if (OnCollapse) {
                OnCollapse(Owner, range, s, e);
                if (stopped())
                    return false;
            }
            if (e != -1 && validToken(s) && validToken(e))
                Folds->Add(std::make_unique<TCollapsibleRange>(i, Owner->Tags(s).StartPos(), Owner->Tags(e).EndPos()));
        }
    }
    return !stopped();
}

bool TSyntFinishThread::BuildRangeDerivatives()
{
    // The events are never called here: the installation builds what they may change.
    const TSyntAnalyzer::TBoundDefEvent none;
    TRangeCollectionBuilder staples;
    TRangeCollectionBuilder folds;
    if ((!FDeferred.Staples || !FDeferred.Folds) &&
        !BuildStaplesAndFolds(FOwner, FDeferred.Staples ? nullptr : &staples, FDeferred.Folds ? nullptr : &folds,
                              none, none, [this] { return Terminated(); }))
        return false;
    FStaples = staples.Take();
    FCollapsables = folds.Take();
    return BuildRangeStyles();
}

bool TSyntFinishThread::BuildRangeStyles()
{
    const int tokenCount = FOwner->TagCount();
    const auto validToken = [tokenCount](int i) { return i >= 0 && i < tokenCount; };
    TRangeCollectionBuilder dynoConditions;
    for (int i = 0; i < FOwner->RangeCount(); ++i) {
        if (Terminated())
            return false;
        TTextRange* range = FOwner->Ranges(i);
        TTagBlockCondition* rule = range->Rule();
        if (!rule || !validToken(range->StartIdx()))
            continue;
        const bool closed = range->IsClosed() && validToken(range->EndIdx());
        const TSyntToken& first = FOwner->Tags(range->StartIdx());

        TSyntaxFormat* style = rule->Style();
        if (!style || rule->DynHighlight() == dhNone)
            continue;
        std::unique_ptr<TStyledRange> s1;
        std::unique_ptr<TStyledRange> s2;
        const TSyntToken* last = closed ? &FOwner->Tags(range->EndIdx()) : nullptr;
        switch (rule->DynHighlight()) {
        case dhBound:
            s1 = std::make_unique<TStyledRange>(first.StartPos(), first.EndPos(), style);
            if (last)
                s2 = std::make_unique<TStyledRange>(last->StartPos(), last->EndPos(), style);
            break;
        case dhRangeNoBound:
            if (last)
                s1 = std::make_unique<TStyledRange>(first.EndPos(), last->StartPos(), style);
            break;
        case dhRange:
            if (last)
                s1 = std::make_unique<TStyledRange>(first.StartPos(), last->EndPos(), style);
            break;
        case dhFullBound: {
            const int upTo = std::min(range->StartIdx() + BoundTokenCount(rule), tokenCount) - 1;
            s1 = std::make_unique<TStyledRange>(first.StartPos(), FOwner->Tags(upTo).EndPos(), style);
            if (last) {
                const int c2 = rule->BlockEndCond() ? BoundTokenCount(rule->BlockEndCond()) : 1;
                const int from = std::max(range->EndIdx() - c2 + 1, 0);
                s2 = std::make_unique<TStyledRange>(FOwner->Tags(from).StartPos(), last->EndPos(), style);
            }
            break;
        }
        case dhNone:
            break;
        }
        if (!s1)
            continue;

        const THighlightPos pos = rule->HighlightPos();
        if (pos != cpAny) {
            const auto zone = [&](int start, int end) {
                auto dyno = std::make_unique<TDynoRange>(start, end, range);
                if (rule->DynSelectMin())
                    dyno->FRule = rule;
                dynoConditions.Add(std::move(dyno));
            };
            switch (pos) {
            case cpBound:
                zone(first.StartPos(), first.StartPos() + 1);
                if (last)
                    zone(last->EndPos(), last->EndPos() + 1);
                break;
            case cpBoundTag:
                zone(first.StartPos(), first.EndPos());
                if (last)
                    zone(last->StartPos(), last->EndPos());
                break;
            case cpRange:
            case cpOutOfRange:
                if (last)
                    zone(first.StartPos(), last->EndPos());
                break;
            case cpBoundTagBegin:
                zone(first.StartPos(), first.StartPos() + 1);
                if (last)
                    zone(last->StartPos(), last->StartPos() + 1);
                break;
            case cpAny:
                break;
            }
            s1->FRange = range;
            if (s2)
                s2->FRange = range;
        }
        quint8 flags = 0;
        if (rule->Highlight()) {
            flags |= TStyledRange::sfLineHighlight;
            FLineHighlights = true;
        }
        if (rule->InvertColors())
            flags |= TStyledRange::sfInvertColors;
        if (pos == cpOutOfRange)
            flags |= TStyledRange::sfOutOfRange;
        s1->FFlags = flags;
        FRangeStylesBuilt.Add(std::move(s1));
        if (s2) {
            s2->FFlags = flags;
            FRangeStylesBuilt.Add(std::move(s2));
        }
    }
    FRangeStyles = FRangeStylesBuilt.Take();
    FDynoConditions = dynoConditions.Take();
    return true;
}

bool TSyntFinishThread::BuildLineBreaks()
{
    const int tokenCount = FOwner->TagCount();
    TRangeCollectionBuilder lineBreaks;
    for (int i = 0; i < FOwner->LineBreakCount(); ++i) {
        if (Terminated())
            return false;
        const TLineBreak* lineBreak = FOwner->LineBreaks(i);
        if (lineBreak->FRefTag < 0 || lineBreak->FRefTag >= tokenCount)
            continue;
        const TSyntToken& token = FOwner->Tags(lineBreak->FRefTag);
        lineBreaks.Add(std::make_unique<TLineBreakRange>(token.StartPos(), token.EndPos(), lineBreak->FRule));
    }
    FLineBreakRanges = lineBreaks.Take();
    return true;
}

// ---- the analysis side ----

void TClientSyntAnalyzer::StartFinishThread()
{
    CancelFinishThread();
    if (FNoFinishingPass)
        return;
    const TSyntMemoStrings* store = TextSource();
    // Read here, on the thread that assigns them: the worker never looks at the events.
    TFinishDeferred deferred;
    if (const TSyntAnalyzer* lexer = Owner()) {
        deferred.Staples = bool(lexer->OnGetStapleRange);
        deferred.Folds = bool(lexer->OnGetCollapseRange);
    }
    FFinishThread = TSyntFinishThread::Create(this, store ? store->TextLength() : 0, FFinishGeneration,
                                              FNotifier.get(), deferred, FFinishProbe);
}

void TClientSyntAnalyzer::CancelFinishThread()
{
    // A notice already posted finds no pass (or a newer one) and installs nothing.
    ++FFinishGeneration;
    if (FFinishThread) {
        FFinishThread->Terminate();
        FFinishThread.reset();
    }
}

void TFinishNotifier::FinishThreadCompleted() { FOwner->FinishThreadCompleted(); }

void TClientSyntAnalyzer::FinishThreadCompleted()
{
    // A notice of a cancelled pass finds no pass, or a newer one that may not be done
    // yet (its own notice follows).
    if (!FFinishThread || FFinishThread->Generation() != FFinishGeneration)
        return;
    bool completed;
    std::exception_ptr failure;
    {
        std::lock_guard lock(*FDataAccess);
        completed = FFinishThread->Completed();
        failure = FFinishThread->TakeFailure();
    }
    // From here on no other thread touches the analysis: the pass is over.
    if (failure) {
        FinishingFailed(failure);
        return;
    }
    if (!completed)
        return;
    const QPointer<QObject> alive(FNotifier.get());
    const quint64 generation = FFinishGeneration;
    try {
        if (!BuildEventMarks())
            return;  // a handler edited the text or dropped the analysis
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!alive) {
            // The handler dropped the analysis before it failed: nobody to tell but the user.
            try {
                ShowException(Exception(FailureMessage(error)));
            } catch (...) {
            }
        } else if (FFinishGeneration != generation) {
            // It changed the text first: the pass is gone, what comes next stands.
            ReportFailure(error);
        } else {
            FinishingFailed(error);
        }
        return;
    }
    FinishThreadDone();
}

bool TClientSyntAnalyzer::BuildEventMarks()
{
    TSyntFinishThread& pass = *FFinishThread;
    const TSyntAnalyzer* lexer = Owner();
    // Copies: a handler may reassign the event it runs from.
    const TSyntAnalyzer::TBoundDefEvent onStaple = lexer ? lexer->OnGetStapleRange : nullptr;
    const TSyntAnalyzer::TBoundDefEvent onCollapse = lexer ? lexer->OnGetCollapseRange : nullptr;
    const bool staples = onStaple || pass.Deferred().Staples;
    const bool folds = onCollapse || pass.Deferred().Folds;
    if (!staples && !folds)
        return true;
    TRangeCollectionBuilder newStaples;
    TRangeCollectionBuilder newFolds;
    const QPointer<QObject> alive(FNotifier.get());
    const quint64 generation = FFinishGeneration;
    // The generation moves on with any edit or clear a handler makes.
    const auto stop = [&alive, this, generation] { return !alive || FFinishGeneration != generation; };
    if (!TSyntFinishThread::BuildStaplesAndFolds(this, staples ? &newStaples : nullptr, folds ? &newFolds : nullptr,
                                                 onStaple, onCollapse, stop))
        return false;
    if (staples)
        pass.FStaples = newStaples.Take();
    if (folds)
        pass.FCollapsables = newFolds.Take();
    return true;
}

void TClientSyntAnalyzer::FinishThreadDone()
{
    {
        std::lock_guard lock(*FDataAccess);
        const std::shared_ptr<TSyntFinishThread> thread = std::move(FFinishThread);
        // Asked before the edits are forgotten: the old collections answer through them.
        // Sub-lexer regions are left out of the comparison: their closing at the end of the
        // text moves which lexer styles a stretch.
        FMeasuredStylesKept = SubLexerRangeCount() == 0 &&
                              SameLaidRanges(FRangeStyles.get(), thread->FRangeStyles.get(), FChanges) &&
                              SameLaidRanges(FLineBreakRanges.get(), thread->FLineBreakRanges.get(), FChanges);
        FChanges.Clear();
        FSavedTags.Clear();
        FRangeStyles = std::move(thread->FRangeStyles);
        FLineHighlights = thread->FLineHighlights;
        FDynoConditions = std::move(thread->FDynoConditions);
        FCollapsables = std::move(thread->FCollapsables);
        FStaples = std::move(thread->FStaples);
        FLineBreakRanges = std::move(thread->FLineBreakRanges);
        // The new collections refer only to ranges the pass saw.
        FDeadRanges.clear();
        FDeadLineBreaks.clear();
        FCurDynamic.clear();
        FFinishFailed = false;
        FFailureReported = false;
    }
    RefreshDynamic();
    // Last: the client may free this analysis while it is told.
    if (IecSyntClient* client = Client())
        client->Finished();
}

void TClientSyntAnalyzer::FinishingFailed(std::exception_ptr Error)
{
    // The collections of the last pass keep answering through the change list; Finished
    // (the next edit, CompleteAnalysis, IdleAppend) starts another pass.
    FFinishThread.reset();
    FFinishFailed = true;
    ReportFailure(Error);
}

void TClientSyntAnalyzer::ReportFailure(std::exception_ptr Error)
{
    QString message;
    try {
        message = FailureMessage(Error);
        // Once until a pass succeeds or the analysis starts anew: a rule that fails on
        // every edit would otherwise report on every keystroke.
        if (!std::exchange(FFailureReported, true)) {
            // The report may run an event loop of its own (a message box).
            const QPointer<QObject> alive(FNotifier.get());
            ShowException(Exception(message));
            if (!alive)
                return;
        }
    } catch (...) {
        // Reporting needs memory too; the notice below still goes out.
        std::fputs("Syntax analysis failed, and so did its report\n", stderr);
    }
    // Last: the client may free this analysis while it is told.
    if (IecSyntClient* client = Client())
        client->AnalysisFailed(message);
}
