#pragma once
// Work that would hold the event loop up longer than a user waits for a paint (reading and
// decoding a file of tens of megabytes) runs on a thread of its own while the caller waits
// in an event loop: the windows keep painting and the timers keep running, and the caller
// still gets its result, or the exception, in order, as from a plain call.

#include "platform/Exception.h"
#include "platform/Stream.h"

#include <atomic>
#include <functional>

// The work was given up because the user closed a window while it ran.
TALDRIX_DECLARE_EXCEPTION(ECancelledError, Exception)

// Runs Work on a thread of its own and returns once it has ended, rethrowing what it threw.
// Meanwhile the user's input (keys, clicks, the wheel, drops) reaches no window: the caller
// is half-way through something (a document without its text yet) that must take none. A
// window asked to close in that time sets Cancel, which Work is to watch, and is asked again
// once the call has returned, so the user waits for nothing he gave up and the close then
// takes its usual way (the questions about unsaved documents included).
void RunInBackground(const std::function<void()>& Work, std::atomic<bool>& Cancel);

// Request now, or, while RunInBackground runs, once the outermost call has returned (posted
// to the event loop), cancelling what runs. For requests that would take apart what the
// caller of RunInBackground holds, such as the end of the program.
void AfterBackgroundWork(std::function<void()> Request);

// The stream below read in pieces, for work run by RunInBackground: ECancelledError at the
// first piece after Cancel was set, so a close is not kept waiting for the rest of a large
// file. Reading only.
class TCancellableStream : public TStream {
public:
    TCancellableStream(TStream& Below, const std::atomic<bool>& Cancel) : FBelow(Below), FCancel(Cancel) {}

    qint64 Read(char* Buffer, qint64 Count) override;
    void Write(const char* Buffer, qint64 Count) override;
    void Seek(qint64 Position) override { FBelow.Seek(Position); }
    qint64 Position() const override { return FBelow.Position(); }
    qint64 Size() const override { return FBelow.Size(); }
    using TStream::Read;
    using TStream::Write;

private:
    TStream& FBelow;
    const std::atomic<bool>& FCancel;
};
