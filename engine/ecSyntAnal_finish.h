#pragma once
// The finishing pass of an analysis: on a worker thread of its own, it turns the text
// ranges, separator lines and sub-lexer regions into the five position-keyed collections
// the style and range queries read (styled ranges, dynamic-highlight zones, folds,
// staples, separator lines), while it holds the analysis lock.
//
// Ownership. The analysis and the worker share this object through a shared_ptr, and the
// analysis lock through another, so neither outlives what it touches: a cancelled pass
// only ever looks at its own flag and the lock, never at the analysis. The pass reads the
// analysis only after it took the lock and found itself not cancelled; since the
// user-interface thread cancels before it takes the lock to change or free anything, a
// pass that gets the lock after such a change sees the cancellation. The completion is
// posted, still under the lock, to a context object the analysis frees under the lock;
// it carries no data of the worker's own (the results are taken under the lock, so every
// hand-over goes through the one mutex), and it installs nothing unless the pass it finds
// has completed and belongs to the analysis's current generation.
//
// Lexer events. The worker calls no lexer event: the handlers are assigned and run on the
// user-interface thread (scripts among them), so a handler never runs beside the code
// that reassigns it. The staples and folds that OnGetStapleRange and OnGetCollapseRange
// may move are built on the user-interface thread when the pass is installed, with the
// handlers in force then; the worker builds them only for an event that was unassigned
// when the pass started, and the installation builds them anew if a handler was
// assigned meanwhile.
//
// Failure. A pass that throws (out of memory, a broken rule) still posts its notice, with
// the error; the analysis reports it and tells its client instead of installing.

#include "engine/ecLists.h"
#include "engine/ecSyntAnal_lexer.h"

#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class TClientSyntAnalyzer;
class TSyntFinishThread;

// The stages of a pass, in order.
enum TFinishStage { fsSubLexerStyles, fsRangeDerivatives, fsLineBreaks };

// A test's view into a pass: called on the worker, under the analysis lock, as each stage
// begins. It may hold the pass there, or throw to make the pass fail.
using TFinishProbe = std::function<void(const TSyntFinishThread& Pass, TFinishStage Stage)>;

// What a pass leaves to the installation on the user-interface thread.
struct TFinishDeferred {
    bool Staples = false;  // OnGetStapleRange was assigned when the pass started
    bool Folds = false;    // OnGetCollapseRange was
};

// The analysis's context object for queued calls; it receives the completion notice.
class TFinishNotifier : public QObject {
    Q_OBJECT

public:
    explicit TFinishNotifier(TClientSyntAnalyzer* AOwner) : FOwner(AOwner) {}

public Q_SLOTS:
    void FinishThreadCompleted();

private:
    TClientSyntAnalyzer* FOwner;
};

class TSyntFinishThread {
public:
    // Starts the pass at once on a detached thread, which keeps the object alive until it
    // ends. TextLength is the text's length now: open regions are styled up to it.
    static std::shared_ptr<TSyntFinishThread> Create(TClientSyntAnalyzer* AOwner, int TextLength, quint64 Generation,
                                                     QObject* Notifier, TFinishDeferred Deferred = {},
                                                     TFinishProbe Probe = {});

    // Asks the pass to stop at its next check; never waits.
    void Terminate() { FTerminated.store(true, std::memory_order_release); }
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
    // The pass ran to its end; read under the analysis lock.
    bool Completed() const { return FCompleted; }
    // What made the pass fail, empty while it did not; taken under the analysis lock, so
    // the error is freed on the thread that reads it.
    std::exception_ptr TakeFailure() { return std::move(FFailure); }
    quint64 Generation() const { return FGeneration; }
    const TFinishDeferred& Deferred() const { return FDeferred; }

    // Staples and folds of the closed ranges, in range order, into the collections given
    // (either may be none); the events, when given, are offered each range's first and
    // last token and may move both, an end of -1 dropping the staple or fold. Stop is
    // asked before each range; false when it ended the building.
    static bool BuildStaplesAndFolds(TClientSyntAnalyzer* Owner, TRangeCollectionBuilder* Staples,
                                     TRangeCollectionBuilder* Folds,
                                     const TSyntAnalyzer::TBoundDefEvent& OnStaple,
                                     const TSyntAnalyzer::TBoundDefEvent& OnCollapse,
                                     const std::function<bool()>& Stop);

    // The results, taken by the completion on the user-interface thread.
    std::unique_ptr<TRangeCollection> FRangeStyles = std::make_unique<TRangeCollection>();
    // Some range styles highlight whole lines.
    bool FLineHighlights = false;
    std::unique_ptr<TRangeCollection> FDynoConditions = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FCollapsables = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FStaples = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FLineBreakRanges = std::make_unique<TRangeCollection>();

    TSyntFinishThread(TClientSyntAnalyzer* AOwner, int TextLength, quint64 Generation, QObject* Notifier,
                      TFinishDeferred Deferred, TFinishProbe Probe);

private:
    void Execute();
    // The stages; false when a termination request ended the pass.
    bool RunStages();
    bool BuildSubLexerStyles();
    bool BuildRangeDerivatives();
    bool BuildRangeStyles();
    bool BuildLineBreaks();
    void Probe(TFinishStage Stage) const
    {
        if (FProbe)
            FProbe(*this, Stage);
    }

    TClientSyntAnalyzer* FOwner;
    std::shared_ptr<std::recursive_mutex> FAccess;
    std::atomic<bool> FTerminated{false};
    bool FCompleted = false;  // written and read under the lock
    std::exception_ptr FFailure;  // likewise
    int FTextLength;
    quint64 FGeneration;
    QObject* FNotifier;
    TFinishDeferred FDeferred;
    TFinishProbe FProbe;
    // Filled over two stages (sub-lexer regions, then ranges) before the result is taken.
    TRangeCollectionBuilder FRangeStylesBuilt;
};
