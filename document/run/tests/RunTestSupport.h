#pragma once
// Waits for the runs of the tests: the event loop turns until a condition holds or a
// deadline passes, never a fixed sleep.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

template <typename Pred>
bool WaitUntil(Pred done, int ms = 20000)
{
    const QDeadlineTimer deadline(ms);
    QTimer wake;  // wakes the wait now and then so the deadline is seen
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the deletions the runs left to the event loop, so nothing outlives the test.
inline void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline bool ProcessGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

inline void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}
