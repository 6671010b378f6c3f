#pragma once
// The latest key presses of one editor control, newest first. Multi-key commands need no
// mode: the queue remembers the last few keys for a short while, and a key map matches
// its strokes against the newest keys. Only the time-out and the size limit drop keys.

#include "platform/Persistent.h"
#include "platform/ShortCut.h"

#include <functional>
#include <vector>

// Milliseconds from some fixed start, wrapping around at 2^32.
using TTickSource = std::function<quint32()>;
// A monotonic clock of the system.
quint32 SystemTickCount();

class TKeyQueue : public TPersistent {
    Q_OBJECT
    // Milliseconds after which the next key starts a new sequence; 0: never.
    Q_PROPERTY(quint32 MaxInterval READ MaxInterval WRITE SetMaxInterval)
    Q_CLASSINFO("default:MaxInterval", "1000")
    Q_PROPERTY(int MaxQueueSize READ MaxQueueSize WRITE SetMaxQueueSize)
    Q_CLASSINFO("default:MaxQueueSize", "3")

public:
    explicit TKeyQueue(QObject* Parent = nullptr);

    // Empties the queue first when more than MaxInterval passed since the last key (in
    // unsigned 32-bit arithmetic, so a wrap of the clock does no harm), then puts the key
    // in front and drops the oldest keys beyond MaxQueueSize.
    void Add(TShortCut ShortCut);
    void Clear() { FKeyList.clear(); }
    int Count() const { return int(FKeyList.size()); }
    // 0 is the newest key; EListError outside the queue.
    TShortCut Keys(int Index) const;

    quint32 MaxInterval() const { return FMaxInterval; }
    void SetMaxInterval(quint32 Value) { FMaxInterval = Value; }
    int MaxQueueSize() const { return FMaxQueueSize; }
    // Raises Exception "MaxQueueSize should be greater 1" below 1; trims the queue.
    void SetMaxQueueSize(int Value);

    // Copies the settings, not the keys.
    void Assign(const TPersistent* Source) override;

    // The clock Add reads; null: SystemTickCount.
    void SetTickSource(TTickSource Source) { FTickSource = std::move(Source); }

private:
    std::vector<TShortCut> FKeyList;
    quint32 FLastTick = 0;
    quint32 FMaxInterval = 1000;
    int FMaxQueueSize = 3;
    TTickSource FTickSource;
};
