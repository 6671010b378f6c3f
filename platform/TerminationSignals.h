#pragma once
// SIGTERM and SIGINT delivered on the event loop. The signal handler itself may do next to
// nothing safely; it writes the signal number into a pipe whose reading end the loop
// watches, and the loop then reports the signal like any other event. A signal that comes
// before the loop runs waits in the pipe. One instance at a time; the handlers that were
// installed before it are put back when it goes.

#include <QObject>
#include <csignal>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Raises Exception when the pipe cannot be made or a handler cannot be installed.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    // SIGTERM or SIGINT arrived; once per signal delivered.
    void Received(int signalNumber);

private:
    void Drain();

    QSocketNotifier* FNotifier = nullptr;
    struct sigaction FOldTerm = {};
    struct sigaction FOldInt = {};
};
