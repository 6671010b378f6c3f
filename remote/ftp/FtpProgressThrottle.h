#pragma once
// Progress reports of a transfer, at most one per interval: a library that reports every few
// kilobytes would otherwise flood the user-interface thread with repaints.

#include <QtGlobal>

class FtpProgressThrottle {
public:
    explicit FtpProgressThrottle(qint64 intervalMs = 100) : FInterval(intervalMs) {}
    // True when a report made at `nowMs` is due: the first one, and then one per interval.
    bool Due(qint64 nowMs)
    {
        if (FLast >= 0 && nowMs - FLast < FInterval)
            return false;
        FLast = nowMs;
        return true;
    }

private:
    qint64 FInterval;
    qint64 FLast = -1;
};
