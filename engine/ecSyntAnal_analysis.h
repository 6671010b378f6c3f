#pragma once
// The incremental analysis of one document by one lexer (TClientSyntAnalyzer): the text
// ranges that block rules open and close, the separator lines, parsing in time slices
// on the user-interface thread while the user is idle, invalidation from an edit on, and
// the map from positions before the edits to current ones (TChangeFixer) through which
// the derived collections of the last finished pass keep answering until the next one.
//
// Threads. Everything here runs on the user-interface thread, except the finishing pass,
// which reads tokens, text ranges, separator lines and regions from a worker thread while
// it holds the analysis lock. Every change of those after a pass has finished cancels the
// pass first and then takes the lock (ChangedAtPos, Clear, destruction); parsing changes
// them without the lock, which is safe because a pass only starts once parsing is done.
//
// Time slices. The idle analysis parses for a few milliseconds, then gives the event loop
// back through a zero-delay timer; nothing re-enters the parser from inside a slice. An
// edit between two slices cancels the next one and restarts the idle delay.
//
// Failures. An idle slice or a finishing pass that throws (a rule event, out of memory) is
// reported once through the exception report, until a pass succeeds or the analysis is
// cleared, and the client gets AnalysisFailed instead of Finished. A failed slice leaves
// the analysis as an edit at the step it failed in would (the next edit or IdleAppend
// parses on from there); a failed pass leaves the collections of the last one answering,
// and the next edit, IdleAppend or CompleteAnalysis starts another.

#include "engine/CaretPos.h"
#include "engine/ecSyntAnal_finish.h"
#include "engine/ecSyntAnal_results.h"

#include <QPoint>

#include <QList>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QTimer;

// Edits made since the derived collections were built, for mapping positions.
class TChangeFixer {
public:
    void Clear() { FList.clear(); }
    // Count: inserted (positive) or deleted (negative) characters at Pos.
    void Add(int Pos, int Count) { FList.emplace_back(Pos, Count); }
    int Count() const { return int(FList.size()); }
    const TTextChangeInfo& Items(int Index) const { return FList.at(size_t(Index)); }

    // A current position as it was before the edits; a position inside inserted text
    // maps to where the insertion was made.
    int CurToOld(int CurPos) const;
    // A position from before the edits as it is now; a position inside deleted text maps
    // to where the deletion was made.
    int OldToCur(int OldPos) const;
    // The end, in current positions, of the text touched by all recorded edits.
    int UpOldNoChange() const;

private:
    std::vector<TTextChangeInfo> FList;
};

class TClientSyntAnalyzer : public TParserResults {
public:
    TClientSyntAnalyzer(TSyntAnalyzer* AOwner, TGetTextSource SrcProc, IecSyntClient* AClient);
    ~TClientSyntAnalyzer() override;

    // --- TLexerClient
    bool IsEnabled(const TRuleCollectionItem* Rule, bool OnlyGlobal) const override;
    bool DetectTag(TTagBlockCondition* Rule, int RefTag) override;
    bool IsFullAnalysis() const override { return true; }
    void SetStartSepRangeAnal(int Value) override { FStartSepRangeAnal = Value; }
    bool CloseRange(TTagBlockCondition* Cond, int RefTag) override;
    bool CreateLineBreak(TTagBlockCondition* Rule, int RefTag) override;
    void AddRange(std::unique_ptr<TTextRange> Range) override;
    void Clear() override;
    void IdleAppend() override;
    void FormatChanged() override;
    void StopFinishing() override;

    // --- TParserResults
    void CloseAtEnd(int FromTagIdx) override;
    void Finished() override;

    // --- edits
    // From the text source or the editor: Pos -1 means the whole text was replaced.
    void TextChanged(int Pos, int Count, int Line, int LineChange);
    // Invalidates everything from an edit at offset APos on.
    void ChangedAtPos(int APos);

    // --- parsing
    // Parses now until the offset APos is covered (one character beyond it).
    void AppendToPos(int APos);
    // Like AppendToPos, but stops where the tokens saved before the edits can serve.
    void TryAppend(int APos);
    // Parses the whole text now; with ResetContent from nothing, block rules applied at
    // once.
    void Analyze(bool ResetContent = true);
    // Analyze(true) for a caller that reads the results and does not edit the text: no
    // undo log is kept, and an edit after it analyses the text again from its beginning.
    void AnalyzeOnce();
    // Parses the whole text and applies every pending block rule now.
    void CompleteAnalysis();
    // The idle step (the timer's handler; may be called directly): one time slice.
    void IdleTimerTick();
    bool DisableIdleAppend() const { return FDisableIdleAppend; }
    void SetDisableIdleAppend(bool Value);
    // For a caller that reads the tokens and ranges and shows nothing (a dump of one
    // analysis): no finishing pass is started, which would build, on a thread of its own,
    // what a view draws from them (styles of embedded code, staples, folds, line breaks).
    bool NoFinishingPass() const { return FNoFinishingPass; }
    void SetNoFinishingPass(bool Value) { FNoFinishingPass = Value; }
    // Work per idle slice before the event loop gets control back; 0 parses one token
    // (or applies the block rules of one token) per slice.
    int IdleSliceMicroseconds() const { return FIdleSliceUs; }
    void SetIdleSliceMicroseconds(int Value) { FIdleSliceUs = std::max(0, Value); }
    // An idle slice is running now (guards against re-entry).
    bool IsIdleRunning() const { return FIdleProc; }
    // The idle timer or a follow-up slice is armed.
    bool IsIdlePending() const;
    // Milliseconds the armed idle timer was set to; -1 when it is not armed.
    int IdleDelay() const;

    // --- tokens
    // Parses up to Pos first; the token containing Pos, -1 when none.
    int TokenAtPos(int Pos);
    int PriorTokenAt(int Pos) const { return FTagList.PriorAt(Pos); }
    int NextTokenAt(int Pos) const { return FTagList.NextAt(Pos); }
    // The tokens that followed the first edit since the last finished pass, at their
    // positions from before the edits.
    const TTokenList& SavedTags() const { return FSavedTags; }
    const TChangeFixer& Changes() const { return FChanges; }

    // --- ranges
    int RangeCount() const { return FRanges.Count(); }
    TTextRange* Ranges(int Index) const { return static_cast<TTextRange*>(FRanges.Items(Index)); }
    int OpenCount() const { return FOpenedBlocks.Count(); }
    TTextRange* Opened(int Index) const { return static_cast<TTextRange*>(FOpenedBlocks.Items(Index)); }
    int LineBreakCount() const { return int(FLineBreaks.size()); }
    TLineBreak* LineBreaks(int Index) const { return FLineBreaks.at(size_t(Index)).get(); }
    int StartSepRangeAnal() const { return FStartSepRangeAnal; }
    // The parent-block test of a rule: Strict looks at the innermost open range only.
    bool CheckParentBlock(const TRuleCollectionItem* Rule, const TTagBlockCondition* Parent, bool Strict) const;

    // --- the derived collections, in positions from before the recorded edits
    TRangeCollection* RangeStyles() const { return FRangeStyles.get(); }
    TRangeCollection* DynoConditions() const { return FDynoConditions.get(); }
    TRangeCollection* Collapsables() const { return FCollapsables.get(); }
    TRangeCollection* Staples() const { return FStaples.get(); }
    TRangeCollection* LineBreakRanges() const { return FLineBreakRanges.get(); }
    // The last installed pass laid the same static range styles and separator lines on the
    // text as the pass before it (its places moved with the edits since): lines measured
    // in between measure the same.
    bool MeasuredStylesKept() const { return FMeasuredStylesKept; }

    // --- style and range queries (user-interface thread; the collections of the last
    // finished pass are read through the change list, so they answer in current positions)
    // The style of the token at Pos goes to StlList; the result is where token styling
    // changes next, -1 when nothing is known beyond Pos.
    int GetTokenStyle(int Pos, TStyleEntries& StlList);
    // The range styles covering Pos; the result is where their set may change next.
    int GetRangeStyles(int Pos, TStyleEntries& StlList, bool UseDyno);
    // Whole-line highlight of a line: the arguments come in as the caller's defaults.
    void GetLineHighlight(int Line, bool& InvSel, TColor& bgColor, TColor& frColor, bool UseDyno);
    // 0: a fold starts here; -1: a fold ends here; -2: inside a fold; -3: none.
    int GetLineState(int Line);
    TTextRange* GetRangeAtLine(int Line);
    TTextRange* GetNearestColRange(int Pos);
    // The separator line between line Line - 1 and line Line.
    TLineBreakRange* GetLineBreak(int Line);
    void GetStaples(int Line, QList<TBlockStaple*>& List);
    void GetStapleLines(const TBlockStaple* Staple, int& sLine, int& eLine) const;
    void ResetStaples();
    // Moves the caret of dynamic highlighting; true when the active ranges changed.
    bool SetCurPos(int Pos, bool OutOfLine);
    void RefreshDynamic();
    const QList<TTextRange*>& CurDynamic() const { return FCurDynamic; }
    // X: start of the first token; Y: end of the last one (X while open).
    QPoint GetRangeBound(const TTextRange* Range) const;
    // The same for folding, after the lexer's OnGetCollapseRange.
    QPoint GetColRangeBound(TTextRange* Range);
    TTextRange* RangeAtPos(int APos) const;
    int RangeIdxAtPos(int APos) const;
    TTextRange* NearestRangeAtPos(int APos) const;
    int NearestRangeIdxAtPos(int APos) const;
    // Y: line of the token's start; X: its ordinal among the tokens of that line.
    TCaretPos GetTagPos(int Index) const;
    TCaretPos TagPos(int Index) const { return GetTagPos(Index); }

    // --- texts from a block rule's format strings
    QString RangeFormat(const QString& FmtStr, TTextRange* Range) const;
    QString GetRangeName(TTextRange* Range) const;
    QString GetRangeGroup(TTextRange* Range) const;
    QString GetCollapsedText(TTextRange* Range) const;
    QString GetAutoCloseText(TTextRange* Range, const QString& Indent) const;

    // A finishing pass runs or its results wait to be installed.
    bool IsFinishing() const { return bool(FFinishThread); }
    // The last finishing pass failed; its predecessor's collections answer.
    bool FinishFailed() const { return FFinishFailed; }
    // Given to every finishing pass started from now on (see TFinishProbe).
    void SetFinishProbe(TFinishProbe Probe) { FFinishProbe = std::move(Probe); }

    // --- the analysis lock (a critical section: the owning thread may take it again)
    void Lock() { FDataAccess->lock(); }
    void Unlock() { FDataAccess->unlock(); }
    // For the finishing pass: the lock outlives the analysis as long as a holder keeps it.
    std::shared_ptr<std::recursive_mutex> DataAccess() const { return FDataAccess; }

protected:
    // The finishing pass. Started when a pass reaches the end; cancelled by every change
    // of tokens and ranges. Its results are installed by FinishThreadDone on the
    // user-interface thread through the event loop, checked against FFinishGeneration so
    // that a cancelled pass never installs anything.
    void StartFinishThread();
    void CancelFinishThread();
    void FinishThreadDone();
    // The pass's completion notice, delivered through the event loop.
    void FinishThreadCompleted();
    // The staples and folds the lexer's events may change, built into the completed pass
    // with the handlers in force now; false when a handler edited the text or dropped the
    // analysis, which leaves nothing to install.
    bool BuildEventMarks();
    void FinishingFailed(std::exception_ptr Error);
    // Reports once, then tells the client.
    void ReportFailure(std::exception_ptr Error);
    friend class TSyntFinishThread;
    friend class TFinishNotifier;

    std::vector<std::unique_ptr<TLineBreak>> FLineBreaks;
    TSortedList FRanges{true};
    TSortedList FOpenedBlocks{false};
    bool FBreakIdle = false;
    bool FIdleProc = false;
    std::unique_ptr<QTimer> FIdleTimer;
    int FDynCurPos = 0;
    bool FDynOut = false;
    std::unique_ptr<TRangeCollection> FRangeStyles;
    // FRangeStyles holds whole-line highlights.
    bool FLineHighlights = false;
    std::unique_ptr<TRangeCollection> FDynoConditions;
    std::unique_ptr<TRangeCollection> FCollapsables;
    std::unique_ptr<TRangeCollection> FStaples;
    TTokenList FSavedTags;
    QList<TTextRange*> FCurDynamic;
    TChangeFixer FChanges;
    std::unique_ptr<TRangeCollection> FLineBreakRanges;
    quint64 FFinishGeneration = 0;
    std::shared_ptr<TSyntFinishThread> FFinishThread;
    TFinishProbe FFinishProbe;
    bool FFinishFailed = false;
    bool FFailureReported = false;
    bool FMeasuredStylesKept = false;
    std::shared_ptr<std::recursive_mutex> FDataAccess;
    int FNextTokIndex = -1;
    // GetRangeStyles' ranges at a position: a layout asks it for every run of a line, and
    // a list of its own each time was an allocation a run.
    QList<TRange*> FRangesAtPos;
    int FStartSepRangeAnal = 0;
    bool FDisableIdleAppend = false;
    bool FNoFinishingPass = false;
    bool FRepeateAnalysis = false;
    // Text ranges an edit removed. The collections of the last pass may still point at
    // them, so they live until the next pass is installed or the analysis is cleared.
    // Kept in the pieces they were cut off in: an edit at the top hands over the whole
    // list instead of copying it.
    class TDeadRanges {
    public:
        TDeadRanges() = default;
        TDeadRanges(const TDeadRanges&) = delete;
        TDeadRanges& operator=(const TDeadRanges&) = delete;
        ~TDeadRanges() { clear(); }
        void Add(std::vector<TSortedItem*> Piece) { FPieces.push_back(std::move(Piece)); }
        void clear()
        {
            for (const std::vector<TSortedItem*>& piece : FPieces)
                for (TSortedItem* item : piece)
                    delete item;
            FPieces.clear();
        }

    private:
        std::vector<std::vector<TSortedItem*>> FPieces;
    };
    TDeadRanges FDeadRanges;
    // Separator lines an edit removed: freeing a hundred thousand of them would hold up
    // the keystroke, so they go with the dead ranges, in the pieces they were cut off in.
    std::vector<std::vector<std::unique_ptr<TLineBreak>>> FDeadLineBreaks;
    // The most tokens a range starts before the token its condition matched at: an edit
    // looks for the ranges it removes only among those starting that far before the
    // kept tokens' end.
    int FRangeReach = 0;

private:
    // One slice of the idle analysis; true when work remains for another slice.
    bool RunIdleSlice();
    // Undoes the step a failed slice was in, as an edit there would.
    void IdleSliceFailed(std::exception_ptr Error);
    // The block rules of the first N tokens, as the lexers of token N - 1 see them.
    void ApplyBlockRules(QStringView Source, int N);
    void FlushRegionCloses(int UpTo);
    // CloseAtEnd with the given last token.
    void CloseOpenRangesAt(int FromTagIdx, int LastIdx);
    void ScheduleNextSlice();
    void RenumberRanges(int From);
    void CloseRangeAt(TTextRange* Range, int OpenIndex, int End, int EndCond, bool LeaveOpenList);
    void UndoAfter(int Count);
    // Analyze(true), keeping the undo log or not.
    void AnalyzeWhole(bool KeepUndo);
    void InvalidateFrom(int APos);
    // A line's stretch [S, E) in the positions of the derived collections.
    bool OldLineStretch(int Line, int& S, int& E) const;
    bool IsDynoActive(const TStyledRange* Range) const;

    int FIdleSliceUs = 8000;
    // Where the idle slice's current step began: the offset a failure undoes from.
    int FStepFrom = 0;
    std::unique_ptr<QObject> FNotifier;  // context of queued calls: they die with the analysis
};
