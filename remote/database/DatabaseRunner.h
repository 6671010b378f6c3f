#pragma once
// The database window's statements, run one at a time on a worker thread so the window
// stays usable while a long statement runs or a large result arrives. The worker holds the
// connection's busy lock for the whole statement and its rows (other users of the
// connection wait, engines with one pending result per connection stay in step), reads
// the rows in compact blocks and hands each block over as it fills, so the grid shows the
// first rows at once and the count grows.
//
// Stop (Escape, the stop button, the next statement, disconnecting) asks the engine to
// end the statement and answers at once: the worker's later answers are dropped by their
// generation. The worker shares its state and the connection through shared pointers, so
// a worker still waiting for a server outlives neither.

#include "storage/database/LumBlockReader.h"
#include "storage/database/LumRowBlock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class TLumDatabase;

class DatabaseRunner : public QObject {
    Q_OBJECT
public:
    struct Statement {
        QString text;
        bool direct = false;   // as typed, without the dialect's rewriting
        bool change = false;   // a change: run as a statement, no rows
        bool origins = false;  // ask where the columns come from (a result that may be edited)
    };
    struct Outcome {
        bool stopped = false;
        QString error;  // the engine's text; empty on success
        bool select = false;
        qint64 rowsAffected = -1;
        qint64 rows = 0;
        int statementMs = 0;  // the statement itself, as the database layer timed it
        std::vector<TLumColumnOrigin> origins;
        QString originsUnknown;
    };

    // A block is handed over once it holds this many rows, or this many bytes, or this
    // long after the one before; the first one as soon as it fills a screen.
    static constexpr int BlockRows = 16384;
    static constexpr int FirstBlockRows = 200;
    static constexpr qsizetype BlockBytes = 1 << 20;
    static constexpr int BlockMs = 100;

    explicit DatabaseRunner(QObject* parent = nullptr);
    // Stops what runs and waits a moment for it, so a program that ends does not end under it.
    ~DatabaseRunner() override;

    // Starts S on DB; a statement still running is stopped first.
    void Start(const std::shared_ptr<TLumDatabase>& DB, const Statement& S);
    // Stops the running statement: Finished comes at once with `stopped`, the rows handed
    // over so far counted.
    void Stop();
    bool Running() const { return FRunning; }
    qint64 ElapsedMs() const { return FRunning ? FClock.elapsed() : 0; }
    qint64 RowsSoFar() const { return FRows; }
    // Whether a worker (a stopped one too) still holds a connection; for tests and for
    // waiting before the program ends.
    bool WorkersAlive() const;
    // Waits at most Ms milliseconds for every worker to end; whether they did.
    bool WaitForWorkers(int Ms) const;

    struct Job;

Q_SIGNALS:
    void Columns(const QStringList& Names);
    void Rows(const std::shared_ptr<const TLumRowBlock>& Block);
    void Finished(const DatabaseRunner::Outcome& Result);

private:
    static void work(const std::shared_ptr<Job>& J, const std::shared_ptr<Job>& Before,
                     const std::shared_ptr<TLumDatabase>& DB, const Statement& S);
    void deliverColumns(quint64 Generation, const QStringList& Names);
    void deliverRows(quint64 Generation, const std::shared_ptr<const TLumRowBlock>& Block);
    void deliverFinished(quint64 Generation, const Outcome& Result);

    quint64 FGeneration = 0;
    bool FRunning = false;
    qint64 FRows = 0;
    QElapsedTimer FClock;
    std::shared_ptr<Job> FCurrent;
    std::shared_ptr<TLumDatabase> FCurrentDB;
    std::vector<std::weak_ptr<Job>> FJobs;
};
