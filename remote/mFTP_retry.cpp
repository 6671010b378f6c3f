// The rule every server command of the FTP window runs by, and the chains of commands that
// make up the user's operations.

#include "remote/mFTP.h"

#include "remote/FtpFileList.h"
#include "remote/ftp/FtpSession.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>

// Runs server commands on a connection slot and groups them into chains, one per user operation.
// Retry takes a lock and passes the command to Send, which files it in Pending under the id the
// session gave; Answered finds it by that id, then either sends it again or releases the lock and
// calls the next step. BeginChain marks the slot Busy until the chain ends, and a step wrapped by
// Then is skipped once its chain no longer runs. Generation keeps late answers away from a slot
// that has changed since.
bool TfFTP::AnaliseError(const QString& text) { return text.contains(QLatin1String("successfully"), Qt::CaseInsensitive); }

void TfFTP::Retry(int K, const FtpCommand& command, FtpNext next)
{
    if (K < 0 || K >= SlotCount)
        return;
    FTPPanel& slot = FTP[K];
    if (!slot.FTP) {
        // Answered like every other command, later and only while the slot stays as it is.
        const quint64 generation = slot.Generation;
        QTimer::singleShot(0, this, [this, K, generation, next] {
            if (FTP[K].Generation != generation || !next)
                return;
            FtpResult result;
            result.error = {FtpErrorKind::NotConnected, 0, QStringLiteral("Brak połączenia z serwerem.")};
            next(result);
        });
        return;
    }
    // One lock covers the command and its repeats: Answered resends through Send, not Retry, and
    // releases the lock once at the final answer.
    ++slot.Locks;
    Send(K, {command, 0, std::move(next)});
}

void TfFTP::Send(int K, PendingCommand pending)
{
    FTPPanel& slot = FTP[K];
    // Started before the move below, which empties pending; the id is the only link from the
    // answer back to this entry.
    const quint64 id = slot.FTP->Start(pending.command);
    slot.Pending.insert(id, std::move(pending));
}

void TfFTP::Answered(int K, quint64 generation, quint64 id, const FtpResult& result)
{
    FTPPanel& slot = FTP[K];
    if (slot.Generation != generation)
        return;
    auto found = slot.Pending.find(id);
    if (found == slot.Pending.end())
        return;
    // Taken out of Pending before anything else runs, since a resend or the next step may insert
    // into the same container.
    PendingCommand pending = std::move(*found);
    slot.Pending.erase(found);
    const FtpErrorKind kind = result.error.kind;
    // Repeated are failures with an empty text or one containing "successfully"; any other text is
    // final at once, as are Cancelled and Busy.
    const bool repeatable = kind != FtpErrorKind::None && kind != FtpErrorKind::Cancelled && kind != FtpErrorKind::Busy &&
                            (AnaliseError(result.error.text) || result.error.text.isEmpty());
    // A negative count, as in the -1 that ListaEdited passes to Send, means no repeats and no
    // lock. From 0, a command goes out at most MaxRepeats + 1 times.
    if (pending.repeats >= 0 && repeatable && pending.repeats < MaxRepeats) {
        ++pending.repeats;
        Send(K, std::move(pending));
        return;
    }
    if (pending.repeats >= 0)
        --slot.Locks;
    if (pending.command.kind == FtpCommand::Kind::Retrieve || pending.command.kind == FtpCommand::Kind::Store)
        pasek->setValue(0);
    // The step may close the slot, or the whole window: nothing of either is touched after it.
    if (pending.next)
        pending.next(result);
}

void TfFTP::RetryList(int K, FtpNext next) { Retry(K, FtpCommand::List(), std::move(next)); }
void TfFTP::RetryDelete(int K, const QString& name, FtpNext next) { Retry(K, FtpCommand::DeleteFile(name), std::move(next)); }
void TfFTP::RetryRemoveDir(int K, const QString& name, FtpNext next) { Retry(K, FtpCommand::RemoveFolder(name), std::move(next)); }
void TfFTP::RetryMakeDir(int K, const QString& name, FtpNext next) { Retry(K, FtpCommand::MakeFolder(name), std::move(next)); }
void TfFTP::RetryChangeDir(int K, const QString& path, FtpNext next) { Retry(K, FtpCommand::ChangeFolder(path), std::move(next)); }
void TfFTP::RetryRetrieveCurrentDir(int K, FtpNext next) { Retry(K, FtpCommand::CurrentFolder(), std::move(next)); }

void TfFTP::RetryGet(int K, const QString& remoteName, const QString& localPath, FtpNext next)
{
    Retry(K, FtpCommand::Retrieve(remoteName, localPath), std::move(next));
}

void TfFTP::RetryPut(int K, const QString& localPath, const QString& remoteName, FtpNext next)
{
    Retry(K, FtpCommand::Store(localPath, remoteName), std::move(next));
}

void TfFTP::RetryNoop(int K, FtpNext next)
{
    // A locked slot gets a Busy answer instead of a command, still delivered later through the
    // event loop.
    if (K >= 0 && K < SlotCount && FTP[K].FTP && FTP[K].Lock()) {
        const quint64 generation = FTP[K].Generation;
        QTimer::singleShot(0, this, [this, K, generation, next] {
            if (FTP[K].Generation != generation || !next)
                return;
            FtpResult busy;
            busy.error = {FtpErrorKind::Busy, 0, QStringLiteral("Serwer wykonuje inne polecenie.")};
            next(busy);
        });
        return;
    }
    Retry(K, FtpCommand::Noop(), std::move(next));
}

FtpChainPtr TfFTP::BeginChain(int K, bool refuseLocked)
{
    if (K < 0 || K >= SlotCount)
        return nullptr;
    FTPPanel& slot = FTP[K];
    // Busy refuses in every case; a lock alone refuses only with refuseLocked, so the listing
    // after a folder change can start beside an outstanding single command.
    if (!slot.FTP || !slot.Lista || slot.Busy || (refuseLocked && slot.Lock()))
        return nullptr;
    auto chain = std::make_shared<FtpChain>(this, K, slot.Generation);
    slot.Busy = true;
    slot.Chains << chain;
    return chain;
}

void TfFTP::ChainEnded(FtpChain* chain, bool completed)
{
    FTPPanel& slot = FTP[chain->Slot()];
    if (completed && slot.Generation == chain->FGeneration) {
        // Cleared before OnEnd runs, so that OnEnd can begin a follow-up chain on the same slot.
        slot.Busy = false;
        for (qsizetype i = 0; i < slot.Chains.size(); ++i)
            if (slot.Chains[i].get() == chain) {
                slot.Chains.removeAt(i);
                break;
            }
        Q_EMIT SlotIdle(chain->Slot());
    }
}

FtpChain::FtpChain(TfFTP* window, int slot, quint64 generation) : FWindow(window), FSlot(slot), FGeneration(generation) {}

FtpNext FtpChain::Then(std::function<void(const FtpResult&)> step)
{
    // The returned step holds the chain, keeping it alive while its command is pending.
    return [self = shared_from_this(), step = std::move(step)](const FtpResult& result) {
        if (self->Running() && step)
            step(result);
    };
}

void FtpChain::End() { Finish(true); }

void FtpChain::Finish(bool completed)
{
    if (FEnded)
        return;
    // Set before the calls below, so an End from inside them does nothing and OnEnd runs once.
    FEnded = true;
    // Held for the call: the slot's list may hold the last reference.
    const FtpChainPtr keep = shared_from_this();
    if (FWindow)
        FWindow->ChainEnded(this, completed);
    if (OnEnd)
        OnEnd(completed);
}
