#include "platform/StallProbe.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

// VmHWM of /proc/self/status, in kB; -1 where there is none.
qint64 PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The file reports no size: it is read to its end, not up to a size.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:")) {
            bool ok = false;
            const qint64 kb = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kb : -1;
        }
    }
    return -1;
}

}  // namespace

EventLoopStallProbe::EventLoopStallProbe(int TickMs, QObject* Parent)
    : QObject(Parent), FTickNs(qint64(std::max(1, TickMs)) * 1000000)
{
    FClock.start();
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(std::max(1, TickMs));
    connect(&FTimer, &QTimer::timeout, this, [this] { Sample(FClock.nsecsElapsed()); });
    FTimer.start();
}

void EventLoopStallProbe::Sample(qint64 NowNs)
{
    if (FFirstNs < 0) {
        FFirstNs = FLastNs = NowNs;
        FFirstEpochMs = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    const qint64 stallMs = (NowNs - FLastNs - FTickNs) / 1000000;
    if (stallMs > FLongestMs)
        FLongestMs = stallMs;
    if (stallMs >= ListedFromMs)
        FListed.push_back(Stall{(FLastNs - FFirstNs) / 1000000, stallMs});
    FLastNs = NowNs;
}

QString EventLoopStallProbe::Report() const
{
    QString out;
    QTextStream s(&out);
    s << "longest event-loop stall: " << FLongestMs << " ms\n";
    for (const Stall& stall : FListed)
        s << "stall at " << stall.atMs << " ms: " << stall.lengthMs << " ms\n";
    // The times above count from the first sample: with its wall-clock time a script tells
    // the stalls of the program's start from those of what it did afterwards.
    if (FFirstEpochMs >= 0)
        s << "first sample at: " << FFirstEpochMs << " ms since the epoch\n";
    if (const qint64 kb = PeakResidentKb(); kb >= 0)
        s << "peak resident memory: " << kb << " kB\n";
    return out;
}

bool EventLoopStallProbe::WriteReport(const QString& Target) const
{
    const QByteArray text = Report().toUtf8();
    if (Target == QStringLiteral("-")) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        return std::fflush(stderr) == 0;
    }
    QFile file(Target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    return file.write(text) == text.size() && file.flush();
}
