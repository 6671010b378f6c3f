#pragma once
// One user-level operation on one connection slot of the FTP window: a listing, a change
// of folder, a transfer. Its steps are commands sent by the window's retry rule; each step
// runs when the one before has answered, on the user-interface thread, without waiting
// anywhere. The slot is marked busy from the chain's start to its end, so no other
// operation starts on it meanwhile.
//
// A chain ends exactly once: by End() when its work is done, or because its slot was
// closed first. OnEnd hears which (true: End was called); after either, none of its steps
// runs any more, whatever answers are still on their way.

#include "remote/ftp/FtpResult.h"

#include <QPointer>
#include <functional>
#include <memory>

class TfFTP;

using FtpNext = std::function<void(const FtpResult&)>;

class FtpChain : public std::enable_shared_from_this<FtpChain> {
public:
    FtpChain(TfFTP* window, int slot, quint64 generation);

    int Slot() const { return FSlot; }
    bool Running() const { return !FEnded; }
    // `step` for a wrapper's answer: it runs only while the chain does.
    FtpNext Then(std::function<void(const FtpResult&)> step);
    // The work is done: the busy mark goes and OnEnd(true) runs. Later calls change nothing.
    void End();
    std::function<void(bool completed)> OnEnd;

private:
    friend class TfFTP;
    void Finish(bool completed);

    QPointer<TfFTP> FWindow;
    int FSlot;
    quint64 FGeneration;
    bool FEnded = false;
};

using FtpChainPtr = std::shared_ptr<FtpChain>;
