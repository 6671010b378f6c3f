#include "remote/database/DatabaseRunner.h"

#include "platform/Exception.h"
#include "storage/database/LumDatabase.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct DatabaseRunner::Job {
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // A stop asked of the server on a connection of its own is still on its way.
    bool interrupting = false;
    DatabaseRunner* owner = nullptr;  // guarded by mutex; null once the runner is gone
    quint64 generation = 0;

    // Runs F on the runner's thread, unless the runner is gone by then.
    template <class F>
    void Post(F f)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (owner)
            QMetaObject::invokeMethod(owner, std::move(f), Qt::QueuedConnection);
    }
};

void DatabaseRunner::work(const std::shared_ptr<Job>& J, const std::shared_ptr<Job>& Before,
                          const std::shared_ptr<TLumDatabase>& DB, const Statement& S)
{
    Outcome out;
    const quint64 gen = J->generation;
    // The stop sent for the statement before must land before this one starts, or it
    // would stop this one instead.
    if (Before) {
        std::unique_lock<std::mutex> lock(Before->mutex);
        Before->ended.wait_for(lock, std::chrono::seconds(30), [&] { return !Before->interrupting; });
    }
    try {
        DB->Lock(QStringLiteral("database window"));
        struct Unlock {
            TLumDatabase& db;
            ~Unlock() { db.Unlock(); }
        } unlock{*DB};
        // Stopped before it began: nothing is sent.
        if (J->stop.load()) {
        } else if (S.change) {
            if (S.direct)
                DB->ExecSQLInline(S.text);
            else
                DB->ExecSQL(S.text);
            out.rowsAffected = DB->LastRowsAffected();
            out.statementMs = DB->LastQueryTime();
        } else {
            std::unique_ptr<TLumBlockReader> reader = DB->OpenBlockReader(S.text, S.direct);
            out.statementMs = DB->LastQueryTime();
            out.select = reader->IsSelect();
            out.rowsAffected = reader->RowsAffected();
            if (out.select) {
                const QStringList names = reader->ColumnNames();
                J->Post([J, gen, names] { J->owner->deliverColumns(gen, names); });
                const int columns = reader->ColCount();
                auto block = std::make_shared<TLumRowBlock>(columns);
                auto last = std::chrono::steady_clock::now();
                bool first = true;
                auto hand = [&] {
                    block->Squeeze();
                    std::shared_ptr<const TLumRowBlock> full = std::move(block);
                    out.rows += full->RowCount();
                    J->Post([J, gen, full] { J->owner->deliverRows(gen, full); });
                    block = std::make_shared<TLumRowBlock>(columns);
                    last = std::chrono::steady_clock::now();
                    first = false;
                };
                // Steps of a few rows, so a stop is seen soon even where rows come slowly.
                constexpr int kStep = 64;
                while (!J->stop.load() && !reader->AtEnd()) {
                    reader->ReadRows(*block, kStep);
                    const bool full = block->RowCount() >= (first ? FirstBlockRows : BlockRows) ||
                                      block->ByteSize() >= BlockBytes ||
                                      std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(BlockMs);
                    if (block->RowCount() > 0 && (full || reader->AtEnd())) {
                        hand();
                        // The origins are asked once the first rows are on their way.
                        if (S.origins && out.origins.empty() && out.originsUnknown.isEmpty()) {
                            reader->ResolveOrigins();
                            out.origins = reader->ColumnOrigins();
                            out.originsUnknown = reader->OriginsUnknown();
                        }
                    }
                }
                if (block->RowCount() > 0)
                    hand();
                if (S.origins && out.origins.empty() && out.originsUnknown.isEmpty() && out.rows > 0 &&
                    !J->stop.load()) {
                    reader->ResolveOrigins();
                    out.origins = reader->ColumnOrigins();
                    out.originsUnknown = reader->OriginsUnknown();
                }
                reader->Close();
            }
        }
    } catch (const Exception& e) {
        out.error = e.Message();
    }
    out.stopped = J->stop.load();
    J->Post([J, gen, out] { J->owner->deliverFinished(gen, out); });
    std::lock_guard<std::mutex> lock(J->mutex);
    J->done = true;
    J->ended.notify_all();
}

DatabaseRunner::DatabaseRunner(QObject* parent) : QObject(parent) {}

DatabaseRunner::~DatabaseRunner()
{
    Stop();
    for (const auto& weak : FJobs)
        if (auto job = weak.lock()) {
            std::lock_guard<std::mutex> lock(job->mutex);
            job->owner = nullptr;
        }
    WaitForWorkers(2000);
}

void DatabaseRunner::Start(const std::shared_ptr<TLumDatabase>& DB, const Statement& S)
{
    std::shared_ptr<Job> before = FCurrent;
    Stop();
    if (!before && !FJobs.empty())
        before = FJobs.back().lock();
    auto job = std::make_shared<Job>();
    job->owner = this;
    job->generation = ++FGeneration;
    FCurrent = job;
    FCurrentDB = DB;
    FRunning = true;
    FRows = 0;
    FClock.start();
    std::erase_if(FJobs, [](const std::weak_ptr<Job>& j) { return j.expired(); });
    FJobs.push_back(job);
    std::thread(work, job, before, DB, S).detach();
}

void DatabaseRunner::Stop()
{
    if (!FRunning)
        return;
    FCurrent->stop = true;
    // Asking a server to stop takes a connection of its own: not on this thread. The next
    // statement waits until it has been asked.
    {
        std::lock_guard<std::mutex> lock(FCurrent->mutex);
        FCurrent->interrupting = true;
    }
    // An engine told to stop before the statement has reached it forgets the request (SQLite
    // clears it when a statement begins on an idle connection), so it is told again, less
    // and less often, until the worker has ended; a worker that never does is given up on.
    std::thread([db = FCurrentDB, job = FCurrent] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto pause = std::chrono::milliseconds(20);
        std::unique_lock<std::mutex> lock(job->mutex);
        while (!job->done && std::chrono::steady_clock::now() < giveUp) {
            lock.unlock();
            db->Interrupt();
            lock.lock();
            job->ended.wait_for(lock, pause, [&] { return job->done; });
            pause = std::min(pause * 2, std::chrono::milliseconds(1000));
        }
        job->interrupting = false;
        job->ended.notify_all();
    }).detach();
    Outcome out;
    out.stopped = true;
    out.select = true;
    out.rows = FRows;
    out.statementMs = static_cast<int>(FClock.elapsed());
    ++FGeneration;
    FRunning = false;
    FCurrent.reset();
    FCurrentDB.reset();
    Q_EMIT Finished(out);
}

bool DatabaseRunner::WorkersAlive() const
{
    for (const auto& weak : FJobs)
        if (auto job = weak.lock()) {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (!job->done || job->interrupting)
                return true;
        }
    return false;
}

bool DatabaseRunner::WaitForWorkers(int Ms) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    for (const auto& weak : FJobs)
        if (auto job = weak.lock()) {
            std::unique_lock<std::mutex> lock(job->mutex);
            if (!job->ended.wait_until(lock, until, [&] { return job->done && !job->interrupting; }))
                return false;
        }
    return true;
}

void DatabaseRunner::deliverColumns(quint64 Generation, const QStringList& Names)
{
    if (Generation == FGeneration && FRunning)
        Q_EMIT Columns(Names);
}

void DatabaseRunner::deliverRows(quint64 Generation, const std::shared_ptr<const TLumRowBlock>& Block)
{
    if (Generation != FGeneration || !FRunning)
        return;
    FRows += Block->RowCount();
    Q_EMIT Rows(Block);
}

void DatabaseRunner::deliverFinished(quint64 Generation, const Outcome& Result)
{
    if (Generation != FGeneration || !FRunning)
        return;
    FRunning = false;
    FCurrent.reset();
    FCurrentDB.reset();
    Q_EMIT Finished(Result);
}
