#pragma once
// The state a session shares with its worker thread. The worker holds it by a shared
// pointer, so a session deleted while a command runs leaves the worker nothing freed to
// touch; results travel back only while the session still exists.

#include "remote/ftp/FtpSession.h"

#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

struct FtpJob {
    quint64 id = 0;
    FtpCommand command;
    std::function<void(quint64, const FtpResult&)> deliver;  // called on the worker thread
};

struct FtpSession::Shared {
    FtpOptions options;
    Clock clock;

    std::mutex mutex;
    std::condition_variable wake;  // a job was queued, or the session ends
    std::deque<FtpJob> queue;
    bool running = false;
    bool stop = false;
    bool finished = false;  // the worker has ended
    std::condition_variable ended;
    quint64 nextId = 1;
    bool connected = false;
    bool secure = false;  // the last login went over TLS
    QString folder;

    // Jobs numbered below this are cancelled.
    std::atomic<quint64> cancelBelow{0};
    bool Cancelled(quint64 id) const { return id < cancelBelow.load(); }

    // The worker's poll can be interrupted at once (Cancel); the handle is replaced on QUIT.
    std::mutex pollMutex;
    void* multi = nullptr;
    void WakeWorker();

    // Runs `call` on the session's thread, if the session still exists then.
    std::mutex receiverMutex;
    FtpSession* receiver = nullptr;
    void Post(std::function<void(FtpSession*)> call);
};

// The worker thread's body; returns when the session ends and the queue is empty.
void RunFtpWorker(std::shared_ptr<FtpSession::Shared> shared);
