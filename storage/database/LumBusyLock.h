#pragma once
// The busy lock of one database object: one caller at a time on its connection. It
// knows its owner, so the thread that holds it may take it again (a counted hold)
// instead of waiting for itself; other threads wait until the last release.

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

class TLumBusyLock {
public:
    void Lock(const QString& reason);
    // Raises when the calling thread does not hold the lock.
    void Unlock();
    bool HeldByCurrentThread() const;
    bool Held() const;
    int Depth() const;
    // The reason given by the outermost hold.
    QString Reason() const;

private:
    mutable std::mutex FMutex;
    std::condition_variable FFree;
    std::thread::id FOwner;
    int FDepth = 0;
    QString FReason;
};

// Holds a lock (anything with Lock(reason) and Unlock()) for a scope.
template <class L>
class TLumBusyHold {
public:
    TLumBusyHold(L& lock, const QString& reason) : FLock(lock) { FLock.Lock(reason); }
    ~TLumBusyHold()
    {
        if (FHeld)
            FLock.Unlock();
    }
    void Release()
    {
        if (FHeld) {
            FHeld = false;
            FLock.Unlock();
        }
    }
    TLumBusyHold(const TLumBusyHold&) = delete;
    TLumBusyHold& operator=(const TLumBusyHold&) = delete;

private:
    L& FLock;
    bool FHeld = true;
};
