/*
 * Keeps the newest key at index 0, so both the size limit and the setter trim with resize, which
 * cuts the oldest keys off the back.
 */
#include "editing/commands/KeyQueue.h"

#include "platform/Exception.h"

#include <chrono>

quint32 SystemTickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TKeyQueue::TKeyQueue(QObject* Parent) : TPersistent(Parent) {}

void TKeyQueue::Add(TShortCut ShortCut)
{
    const quint32 now = FTickSource ? FTickSource() : SystemTickCount();
    // With the last tick at 0xFFFFFFF0 and now at 0x10, the difference is 32 ms. A gap of exactly
    // FMaxInterval still keeps the keys.
    if (FMaxInterval != 0 && quint32(now - FLastTick) > FMaxInterval)
        FKeyList.clear();
    // The gap runs from the previous key, so a slow sequence survives while each single pause is
    // short enough.
    FLastTick = now;
    FKeyList.insert(FKeyList.begin(), ShortCut);
    if (int(FKeyList.size()) > FMaxQueueSize)
        FKeyList.resize(size_t(FMaxQueueSize));
}

TShortCut TKeyQueue::Keys(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FKeyList[size_t(Index)];
}

void TKeyQueue::SetMaxQueueSize(int Value)
{
    if (Value <= 0)
        throw Exception(QStringLiteral("MaxQueueSize should be greater 1"));
    FMaxQueueSize = Value;
    if (int(FKeyList.size()) > Value)
        FKeyList.resize(size_t(Value));
}

void TKeyQueue::Assign(const TPersistent* Source)
{
    if (auto* from = qobject_cast<const TKeyQueue*>(Source)) {
        FMaxInterval = from->FMaxInterval;
        // Goes through the setter so that surplus keys already in this queue are trimmed.
        SetMaxQueueSize(from->FMaxQueueSize);
        return;
    }
    TPersistent::Assign(Source);
}
