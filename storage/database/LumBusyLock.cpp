/*
 * Guards the owner, depth and reason with FMutex, held just for the bookkeeping, so the state can
 * be queried during a long hold.
 */
#include "storage/database/LumBusyLock.h"

#include "storage/database/LumDatabaseError.h"

void TLumBusyLock::Lock(const QString& reason)
{
    std::unique_lock<std::mutex> guard(FMutex);
    const auto me = std::this_thread::get_id();
    if (FDepth > 0 && FOwner == me) {
        ++FDepth;
        return;
    }
    // Waiting gives up FMutex, so the owner can enter Unlock; the depth is tested again on waking,
    // as another waiter may have been first.
    FFree.wait(guard, [this] { return FDepth == 0; });
    FOwner = me;
    FDepth = 1;
    FReason = reason;
}

void TLumBusyLock::Unlock()
{
    {
        std::lock_guard<std::mutex> guard(FMutex);
        if (FDepth == 0 || FOwner != std::this_thread::get_id())
            throw EDatabaseError(QStringLiteral("The database lock is released by a caller that does not hold it"));
        // After two Lock calls the first Unlock takes the depth from 2 to 1 and keeps the owner.
        if (--FDepth > 0)
            return;
        FOwner = std::thread::id();
        FReason.clear();
    }
    FFree.notify_all();
}

bool TLumBusyLock::HeldByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(FMutex);
    return FDepth > 0 && FOwner == std::this_thread::get_id();
}

bool TLumBusyLock::Held() const
{
    std::lock_guard<std::mutex> guard(FMutex);
    return FDepth > 0;
}

int TLumBusyLock::Depth() const
{
    std::lock_guard<std::mutex> guard(FMutex);
    return FDepth;
}

QString TLumBusyLock::Reason() const
{
    std::lock_guard<std::mutex> guard(FMutex);
    return FReason;
}
