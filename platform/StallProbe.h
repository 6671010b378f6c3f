#pragma once
// Watches the event loop of the thread it lives on: a fine timer is due every few
// milliseconds, and the longest time it had to wait beyond that is the longest the program
// answered no input and painted nothing. For measuring the program from outside (the
// benchmarks start it with TALDRIX_STALL_PROBE set); it shows nothing in the program.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

class EventLoopStallProbe : public QObject {
public:
    // Stalls from this length on are listed one by one in the report.
    static constexpr qint64 ListedFromMs = 100;

    // Tick: how often the timer is due; a wait of up to one tick is no stall.
    explicit EventLoopStallProbe(int TickMs = 5, QObject* Parent = nullptr);

    // One firing of the timer at NowNs (nanoseconds on any steady clock); the timer calls
    // it with the probe's own clock, tests with theirs.
    void Sample(qint64 NowNs);

    struct Stall {
        qint64 atMs;      // when the loop stopped answering, from the first sample
        qint64 lengthMs;  // beyond the tick
    };
    qint64 LongestMs() const { return FLongestMs; }
    // Every stall of at least ListedFromMs, in order.
    const std::vector<Stall>& Listed() const { return FListed; }

    // "longest event-loop stall: N ms", the listed stalls after it, the wall-clock time of
    // the first sample ("first sample at: T ms since the epoch") and the process's peak
    // resident memory where the system tells it ("peak resident memory: K kB").
    QString Report() const;
    // Appends the report to the file named by TALDRIX_STALL_PROBE ("-": standard error);
    // false when it could not be written.
    bool WriteReport(const QString& Target) const;

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FTickNs;
    qint64 FFirstNs = -1;
    qint64 FFirstEpochMs = -1;
    qint64 FLastNs = -1;
    qint64 FLongestMs = 0;
    std::vector<Stall> FListed;
};
