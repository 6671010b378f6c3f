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

#include "engine/ecLists.h"

#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>

class TClientSyntAnalyzer;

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
                                                     QObject* Notifier);

    // Asks the pass to stop at its next check; never waits.
    void Terminate() { FTerminated.store(true, std::memory_order_release); }
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
    // The pass ran to its end; read under the analysis lock.
    bool Completed() const { return FCompleted; }
    quint64 Generation() const { return FGeneration; }

    // The results, taken by the completion on the user-interface thread.
    std::unique_ptr<TRangeCollection> FRangeStyles = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FDynoConditions = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FCollapsables = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FStaples = std::make_unique<TRangeCollection>();
    std::unique_ptr<TRangeCollection> FLineBreakRanges = std::make_unique<TRangeCollection>();

    TSyntFinishThread(TClientSyntAnalyzer* AOwner, int TextLength, quint64 Generation, QObject* Notifier);

private:
    void Execute();
    // The three stages; false when a termination request ended the pass.
    bool BuildSubLexerStyles();
    bool BuildRangeDerivatives();
    bool BuildLineBreaks();

    TClientSyntAnalyzer* FOwner;
    std::shared_ptr<std::recursive_mutex> FAccess;
    std::atomic<bool> FTerminated{false};
    bool FCompleted = false;  // written and read under the lock
    int FTextLength;
    quint64 FGeneration;
    QObject* FNotifier;
};
