#include "platform/TerminationSignals.h"

#include "platform/Exception.h"

#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Global because a signal handler receives no object; -1 means that no instance is watching.
int g_pipe[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // The handler can interrupt code between a failed call and its look at errno, so the value is
    // put back.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe drops the byte: enough signals are already waiting to be read.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] >= 0)
        throw Exception(QStringLiteral("The termination signals are already watched"));
    // Both ends are non-blocking: the handler must not hang on a full pipe, nor Drain() on an
    // empty one.
    if (::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        throw Exception(systemError("Cannot create the signal pipe"));
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, &FOldTerm) != 0 || ::sigaction(SIGINT, &action, &FOldInt) != 0) {
        // Built before the clean-up, whose calls may change errno.
        const QString message = systemError("Cannot install the signal handlers");
        ::sigaction(SIGTERM, &FOldTerm, nullptr);
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        throw Exception(message);
    }
    // Made after the handlers are in place; a signal arriving in between leaves its byte in the
    // pipe, and the notifier fires for it once the loop runs.
    FNotifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Drain(); });
}

// The order matters: the old handlers return first, so no new signal writes to a closed
// descriptor, and the notifier goes before the descriptor it watches. Resetting the pipe to -1
// lets another instance be made.
TerminationSignals::~TerminationSignals()
{
    ::sigaction(SIGTERM, &FOldTerm, nullptr);
    ::sigaction(SIGINT, &FOldInt, nullptr);
    delete FNotifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::Drain()
{
    const QPointer<TerminationSignals> self(this);
    unsigned char buffer[64];
    while (self) {
        // Reads until the pipe is empty: 100 waiting bytes come as 64 and 36, then read returns -1
        // and the loop ends.
        const ssize_t n = ::read(g_pipe[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        // A receiver may free this object; the signals still unread go with it.
        for (ssize_t i = 0; i < n && self; ++i)
            Q_EMIT Received(buffer[i]);
    }
}
