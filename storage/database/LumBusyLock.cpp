#include "storage/database/LumBusyLock.h"

#include "storage/database/LumDatabaseError.h"

void TLumBusyLock::Lock(const QString& reason)
{
    std::unique_lock<std::mutex> guard(fMutex);
    const auto me = std::this_thread::get_id();
    if (fDepth > 0 && fOwner == me) {
        ++fDepth;
        return;
    }
    fFree.wait(guard, [this] { return fDepth == 0; });
    fOwner = me;
    fDepth = 1;
    fReason = reason;
}

void TLumBusyLock::Unlock()
{
    {
        std::lock_guard<std::mutex> guard(fMutex);
        if (fDepth == 0 || fOwner != std::this_thread::get_id())
            throw EDatabaseError(QStringLiteral("The database lock is released by a caller that does not hold it"));
        if (--fDepth > 0)
            return;
        fOwner = std::thread::id();
        fReason.clear();
    }
    fFree.notify_all();
}

bool TLumBusyLock::HeldByCurrentThread() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return fDepth > 0 && fOwner == std::this_thread::get_id();
}

bool TLumBusyLock::Held() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return fDepth > 0;
}

int TLumBusyLock::Depth() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return fDepth;
}

QString TLumBusyLock::Reason() const
{
    std::lock_guard<std::mutex> guard(fMutex);
    return fReason;
}
