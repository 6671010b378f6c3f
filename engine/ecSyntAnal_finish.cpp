#include "engine/ecSyntAnal_finish.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"

#include <QMetaObject>
#include <QObject>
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

}  // namespace

TSyntFinishThread::TSyntFinishThread(TClientSyntAnalyzer* AOwner, int TextLength, quint64 Generation,
                                     QObject* Notifier)
    : FOwner(AOwner), FAccess(AOwner->DataAccess()), FTextLength(TextLength), FGeneration(Generation),
      FNotifier(Notifier)
{
}

std::shared_ptr<TSyntFinishThread> TSyntFinishThread::Create(TClientSyntAnalyzer* AOwner, int TextLength,
                                                             quint64 Generation, QObject* Notifier)
{
    auto thread = std::make_shared<TSyntFinishThread>(AOwner, TextLength, Generation, Notifier);
    try {
        std::thread([self = thread] {
            // Nothing may leave a detached thread: a failed pass installs nothing, and the
            // collections of the last one keep answering.
            try {
                self->Execute();
            } catch (...) {
            }
        }).detach();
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
    if (!BuildSubLexerStyles() || Terminated() || !BuildRangeDerivatives() || Terminated() || !BuildLineBreaks())
        return;
    if (Terminated())
        return;
    FCompleted = true;
    // Posted under the lock: the analysis frees the context object only under it.
    QMetaObject::invokeMethod(FNotifier, "FinishThreadCompleted", Qt::QueuedConnection);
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
        FRangeStyles->Add(std::move(styled));
    }
    return true;
}

bool TSyntFinishThread::BuildRangeDerivatives()
{
    TSyntAnalyzer* lexer = FOwner->Owner();
    const int tokenCount = FOwner->TagCount();
    const auto validToken = [tokenCount](int i) { return i >= 0 && i < tokenCount; };
    for (int i = 0; i < FOwner->RangeCount(); ++i) {
        if (Terminated())
            return false;
        TTextRange* range = FOwner->Ranges(i);
        TTagBlockCondition* rule = range->Rule();
        if (!rule || !validToken(range->StartIdx()))
            continue;
        const bool closed = range->IsClosed() && validToken(range->EndIdx());
        const TSyntToken& first = FOwner->Tags(range->StartIdx());

        if (closed && rule->DrawStaple()) {
            int s = range->StartIdx();
            int e = range->EndIdx();
            if (lexer && lexer->OnGetStapleRange)
                lexer->OnGetStapleRange(FOwner, range, s, e);
            if (e != -1 && validToken(s) && validToken(e))
                FStaples->Add(std::make_unique<TBlockStaple>(FOwner->Tags(s).StartPos(), FOwner->Tags(e).EndPos(), rule));
        }
        if (closed && !rule->NotCollapsed()) {
            int s = range->StartIdx();
            int e = range->EndIdx();
            if (lexer && lexer->OnGetCollapseRange)
                lexer->OnGetCollapseRange(FOwner, range, s, e);
            if (e != -1 && validToken(s) && validToken(e))
                FCollapsables->Add(
                    std::make_unique<TCollapsibleRange>(i, FOwner->Tags(s).StartPos(), FOwner->Tags(e).EndPos()));
        }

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
                FDynoConditions->Add(std::move(dyno));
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
        if (rule->Highlight())
            flags |= TStyledRange::sfLineHighlight;
        if (rule->InvertColors())
            flags |= TStyledRange::sfInvertColors;
        if (pos == cpOutOfRange)
            flags |= TStyledRange::sfOutOfRange;
        s1->FFlags = flags;
        FRangeStyles->Add(std::move(s1));
        if (s2) {
            s2->FFlags = flags;
            FRangeStyles->Add(std::move(s2));
        }
    }
    return true;
}

bool TSyntFinishThread::BuildLineBreaks()
{
    const int tokenCount = FOwner->TagCount();
    for (int i = 0; i < FOwner->LineBreakCount(); ++i) {
        if (Terminated())
            return false;
        const TLineBreak* lineBreak = FOwner->LineBreaks(i);
        if (lineBreak->FRefTag < 0 || lineBreak->FRefTag >= tokenCount)
            continue;
        const TSyntToken& token = FOwner->Tags(lineBreak->FRefTag);
        FLineBreakRanges->Add(std::make_unique<TLineBreakRange>(token.StartPos(), token.EndPos(), lineBreak->FRule));
    }
    return true;
}

// ---- the analysis side ----

void TClientSyntAnalyzer::StartFinishThread()
{
    CancelFinishThread();
    const TSyntMemoStrings* store = TextSource();
    FFinishThread = TSyntFinishThread::Create(this, store ? store->TextLength() : 0, FFinishGeneration,
                                              FNotifier.get());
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
    {
        std::lock_guard lock(*FDataAccess);
        completed = FFinishThread->Completed();
    }
    if (completed)
        FinishThreadDone();
}

void TClientSyntAnalyzer::FinishThreadDone()
{
    {
        std::lock_guard lock(*FDataAccess);
        const std::shared_ptr<TSyntFinishThread> thread = std::move(FFinishThread);
        FChanges.Clear();
        FSavedTags.Clear();
        FRangeStyles = std::move(thread->FRangeStyles);
        FDynoConditions = std::move(thread->FDynoConditions);
        FCollapsables = std::move(thread->FCollapsables);
        FStaples = std::move(thread->FStaples);
        FLineBreakRanges = std::move(thread->FLineBreakRanges);
        // The new collections refer only to ranges the pass saw.
        FDeadRanges.clear();
        FDeadLineBreaks.clear();
        FCurDynamic.clear();
    }
    RefreshDynamic();
    // Last: the client may free this analysis while it is told.
    if (IecSyntClient* client = Client())
        client->Finished();
}
