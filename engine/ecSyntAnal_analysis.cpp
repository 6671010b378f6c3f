#include "engine/ecSyntAnal_analysis.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_finish.h"
#include "engine/ecStrUtils.h"

#include <QObject>
#include <QTimer>
#include <climits>

TClientSyntAnalyzer::TClientSyntAnalyzer(TSyntAnalyzer* AOwner, TGetTextSource SrcProc, IecSyntClient* AClient)
    : TParserResults(AOwner, std::move(SrcProc), AClient),
      FIdleTimer(std::make_unique<QTimer>()),
      FRangeStyles(std::make_unique<TRangeCollection>()),
      FDynoConditions(std::make_unique<TRangeCollection>()),
      FCollapsables(std::make_unique<TRangeCollection>()),
      FStaples(std::make_unique<TRangeCollection>()),
      FLineBreakRanges(std::make_unique<TRangeCollection>()),
      FDataAccess(std::make_shared<std::recursive_mutex>()),
      FNotifier(std::make_unique<TFinishNotifier>(this))
{
    FIdleTimer->setSingleShot(true);
    FIdleTimer->setInterval(100);
    QObject::connect(FIdleTimer.get(), &QTimer::timeout, FIdleTimer.get(), [this] { IdleTimerTick(); });
    IdleAppend();
}

TClientSyntAnalyzer::~TClientSyntAnalyzer()
{
    CancelFinishThread();
    FIdleTimer.reset();
    // A finishing pass still inside the lock finishes reading before anything goes; it
    // posts its completion to the notifier under the lock, so that goes under it too.
    const std::shared_ptr<std::recursive_mutex> access = FDataAccess;
    std::lock_guard lock(*access);
    FNotifier.reset();
    FOpenedBlocks.Clear();
    FCurDynamic.clear();
    FRanges.Clear();
    FDeadRanges.clear();
    FLineBreaks.clear();
    FDeadLineBreaks.clear();
    FRangeStyles.reset();
    FDynoConditions.reset();
    FCollapsables.reset();
    FStaples.reset();
    FLineBreakRanges.reset();
    TParserResults::Clear();
}

// ---- rule enabling ----

bool TClientSyntAnalyzer::CheckParentBlock(const TRuleCollectionItem* Rule, const TTagBlockCondition* Parent,
                                           bool Strict) const
{
    if (!Strict) {
        if (!Parent)
            return true;
        for (int i = 0; i < FOpenedBlocks.Count(); ++i)
            if (Opened(i)->Rule() == Parent)
                return true;
        return false;
    }
    if (FOpenedBlocks.Count() == 0)
        return !Parent;
    const auto* block = qobject_cast<const TTagBlockCondition*>(Rule);
    const int last = FOpenedBlocks.Count() - 1;
    for (int i = last; i >= 0; --i) {
        const TTextRange* range = Opened(i);
        // A self-closing rule is about to close its own innermost range: it looks past it.
        if (i == last && block && block->SelfClose() && range->Rule() == block)
            continue;
        if ((range->Rule() && range->Rule()->IgnoreAsParent()) || range->IsClosed())
            continue;
        return range->Rule() == Parent;
    }
    return false;
}

bool TClientSyntAnalyzer::IsEnabled(const TRuleCollectionItem* Rule, bool OnlyGlobal) const
{
    if (!TParserResults::IsEnabled(Rule, OnlyGlobal))
        return false;
    const TTagBlockCondition* parent = Rule->Block();
    // Most rules name no parent block and are not strict: no opened block is looked at.
    if (!parent && !Rule->StrictParent())
        return !Rule->NotParent();
    return CheckParentBlock(Rule, parent, Rule->StrictParent()) != Rule->NotParent();
}

// ---- what the block rules do ----

bool TClientSyntAnalyzer::DetectTag(TTagBlockCondition* Rule, int RefTag)
{
    if (RefTag < 0 || RefTag >= TagCount())
        return false;
    const TSyntToken& token = std::as_const(FTagList).Items(RefTag);
    // An older token classified anew: undone when the step is (the newest token goes
    // with its step anyway).
    if (RefTag < StepCount() - 1) {
        TUndoEntry entry{TUndoEntry::ukTokenRule, StepCount(), RefTag, token.TokenType()};
        entry.Object = token.Rule();
        LogUndo(entry);
    }
    FTagList.SetRule(RefTag, Rule);
    if (Rule->TokenType() >= 0 && Rule->TokenType() != token.TokenType())
        FTagList.Items(RefTag).SetTokenType(Rule->TokenType());
    return true;
}

void TClientSyntAnalyzer::CloseRangeAt(TTextRange* Range, int OpenIndex, int End, int EndCond, bool LeaveOpenList)
{
    TUndoEntry entry{TUndoEntry::ukRangeClosed, StepCount(), 0, Range->FEndCondIndex, Range->FEnd};
    entry.Object = Range;
    entry.Flag = LeaveOpenList;
    LogUndo(entry);
    Range->FEnd = End;
    Range->FEndCondIndex = EndCond;
    if (TSyntAnalyzer* owner = Owner(); owner && owner->OnCloseTextRange) {
        int startIdx = Range->FStart;
        int endIdx = Range->FEnd;
        try {
            owner->OnCloseTextRange(this, Range, startIdx, endIdx);
        } catch (...) {
            // The undo record says the range left the open list: undoing the failed step
            // would list it twice otherwise.
            if (LeaveOpenList)
                FOpenedBlocks.Delete(OpenIndex);
            throw;
        }
        Range->FStart = startIdx;
        Range->FEnd = endIdx;
    }
    if (LeaveOpenList)
        FOpenedBlocks.Delete(OpenIndex);
}

bool TClientSyntAnalyzer::CloseRange(TTagBlockCondition* Cond, int RefTag)
{
    // The names SameIdent compares are read in place, as GetTokenStr would copy them.
    QStringView source;
    if (Cond->SameIdent())
        if (const TSyntMemoStrings* store = TextSource())
            source = store->Text();
    const auto name = [this, source](int index) {
        return index >= 0 && index < TagCount() ? Tags(index).TextIn(source) : QStringView();
    };
    for (int i = FOpenedBlocks.Count() - 1; i >= 0; --i) {
        TTextRange* range = Opened(i);
        TTagBlockCondition* rule = range->Rule();
        if (!rule || range->IsClosed())
            continue;
        const bool matches = Cond->BlockType() == btRangeStart
                                 ? Cond->SelfClose() && rule == Cond
                                 : Cond == rule->BlockEndCond() || rule == Cond->BlockEndCond();
        if (!matches)
            continue;
        if (Cond->SameIdent() && !SameTextAsciiNoCase(name(RefTag - Cond->IdentIndex()), name(range->IdentIdx())))
            continue;
        int end = RefTag - Cond->BlockOffset();
        // A self-closing rule ends the previous range one token before its own match.
        if (Cond == rule && end > 0)
            --end;
        CloseRangeAt(range, i, end, RefTag, true);
        if (Cond->AutoCloseInternal() || rule->AutoCloseInternal()) {
            // Ranges opened inside it end with it but stay listed (closed).
            for (int j = i; j < FOpenedBlocks.Count(); ++j) {
                TTextRange* inner = Opened(j);
                if (!inner->IsClosed())
                    CloseRangeAt(inner, j, RefTag, RefTag, false);
            }
        }
        return true;
    }
    return false;
}

bool TClientSyntAnalyzer::CreateLineBreak(TTagBlockCondition* Rule, int RefTag)
{
    if (RefTag < 0 || RefTag >= TagCount())
        return false;
    const TSyntToken& token = Tags(RefTag);
    int line = 0;
    if (const TSyntMemoStrings* store = TextSource()) {
        if (Rule->LinePos() == lbBottom)
            line = store->StrToCaret(std::max(token.StartPos(), token.EndPos() - 1)).Y + 1;
        else
            line = store->StrToCaret(token.StartPos()).Y;
    }
    auto lineBreak = std::make_unique<TLineBreak>(RefTag, line, Rule);
    lineBreak->FMatchCount = StepCount();
    lineBreak->FMaxCut = std::max(lineBreak->FMatchCount, RefTag + 1);
    if (!FLineBreaks.empty())
        lineBreak->FMaxCut = std::max(lineBreak->FMaxCut, FLineBreaks.back()->FMaxCut);
    FLineBreaks.push_back(std::move(lineBreak));
    return true;
}

void TClientSyntAnalyzer::RenumberRanges(int From)
{
    for (int i = std::max(0, From); i < FRanges.Count(); ++i)
        Ranges(i)->FIndex = i;
}

void TClientSyntAnalyzer::AddRange(std::unique_ptr<TTextRange> Range)
{
    TTextRange* range = Range.release();
    range->FIndex = FRanges.Count();
    if (FOpenedBlocks.Count() > 0)
        range->FParent = Opened(FOpenedBlocks.Count() - 1);
    FRangeReach = std::max(FRangeReach, range->FCondIndex - range->FStart);
    const int at = FRanges.Add(range);
    // A range that starts before earlier ones (a block offset reaching back) moves them on.
    if (at != range->FIndex)
        RenumberRanges(at);
    if (!range->IsClosed())
        FOpenedBlocks.Add(range);
}

void TClientSyntAnalyzer::CloseAtEnd(int FromTagIdx) { CloseOpenRangesAt(FromTagIdx, TagCount() - 1); }

void TClientSyntAnalyzer::CloseOpenRangesAt(int FromTagIdx, int last)
{
    for (int i = FOpenedBlocks.Count() - 1; i >= 0; --i) {
        TTextRange* range = Opened(i);
        if (range->IsClosed() || !range->Rule() || !range->Rule()->EndOfTextClose())
            continue;
        if (FromTagIdx != 0 && range->StartIdx() < FromTagIdx)
            continue;
        CloseRangeAt(range, i, last, -1, true);
    }
}

// ---- passes ----

void TClientSyntAnalyzer::Finished()
{
    // After a failed finishing pass the parse is complete, and only the pass runs again:
    // what follows finds every range closed and every region ended already.
    if (FFinished && !FFinishFailed)
        return;
    FFinishFailed = false;
    TParserResults::Finished();
    // What is closed at the end of the text is undone by any edit.
    SetStepCount(INT_MAX);
    const TSyntMemoStrings* store = TextSource();
    const int length = store ? store->TextLength() : 0;
    for (int i = 0; i < SubLexerRangeCount(); ++i) {
        const TSubLexerRange* region = FSubLexerBlocks[size_t(i)].get();
        if (region->IsOpen() && region->Rule() && region->Rule()->ToTextEnd())
            CloseRegion(i, length, length, length);
    }
    CloseAtEnd(0);
    StartFinishThread();
    FRepeateAnalysis = true;
}

void TClientSyntAnalyzer::Clear()
{
    CancelFinishThread();
    {
        std::lock_guard lock(*FDataAccess);
        TParserResults::Clear();
        FRepeateAnalysis = false;
        FOpenedBlocks.Clear();
        FCurDynamic.clear();
        FRanges.Clear();
        FRangeReach = 0;
        FDeadRanges.clear();
        FLineBreaks.clear();
        FDeadLineBreaks.clear();
        FRangeStyles->Clear();
        FLineHighlights = false;
        FDynoConditions->Clear();
        FCollapsables->Clear();
        FStaples->Clear();
        FLineBreakRanges->Clear();
        FChanges.Clear();
        FSavedTags.Clear();
        FFinished = false;
        FFinishFailed = false;
        FFailureReported = false;
        FBreakIdle = true;
        FLastAnalPos = 0;
        FStartSepRangeAnal = 0;
        FNextTokIndex = -1;
    }
    IdleAppend();
}

void TClientSyntAnalyzer::FormatChanged()
{
    if (IecSyntClient* client = Client())
        client->FormatChanged();
}

void TClientSyntAnalyzer::StopFinishing()
{
    CancelFinishThread();
    Lock();
    Unlock();
}
