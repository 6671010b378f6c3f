#include "remote/ftp/FtpSession.h"

#include "remote/ftp/FtpSessionShared.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <chrono>
#include <curl/curl.h>
#include <future>
#include <thread>

void FtpSession::Shared::WakeWorker()
{
    std::lock_guard lock(pollMutex);
    if (multi)
        curl_multi_wakeup(static_cast<CURLM*>(multi));
}

namespace {

// A call for the session's thread. As an event it belongs to the receiving thread alone once
// posted, which deletes it; a session deleted first takes its pending events with it.
class PostedCall : public QEvent {
public:
    explicit PostedCall(std::function<void(FtpSession*)> call) : QEvent(Kind()), FCall(std::move(call)) {}
    static QEvent::Type Kind()
    {
        static const auto kind = QEvent::Type(QEvent::registerEventType());
        return kind;
    }
    void Run(FtpSession* session) const { FCall(session); }

private:
    std::function<void(FtpSession*)> FCall;
};

}  // namespace

void FtpSession::Shared::Post(std::function<void(FtpSession*)> call)
{
    std::lock_guard lock(receiverMutex);
    if (receiver)
        QCoreApplication::postEvent(receiver, new PostedCall(std::move(call)));
}

bool FtpSession::event(QEvent* event)
{
    if (event->type() != PostedCall::Kind())
        return QObject::event(event);
    static_cast<PostedCall*>(event)->Run(this);
    return true;
}

FtpSession::FtpSession(FtpOptions options, QObject* parent, Clock clock)
    : QObject(parent), FOptions(std::move(options)), FShared(std::make_shared<Shared>())
{
    static const bool registered = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        qRegisterMetaType<FtpResult>();
        return true;
    }();
    Q_UNUSED(registered);
    FShared->options = FOptions;
    FShared->clock = clock ? std::move(clock) : Clock([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    FShared->receiver = this;
    std::thread(RunFtpWorker, FShared).detach();
}

FtpSession::~FtpSession()
{
    {
        std::lock_guard lock(FShared->receiverMutex);
        FShared->receiver = nullptr;
    }
    std::unique_lock lock(FShared->mutex);
    FShared->cancelBelow = FShared->nextId;
    FShared->stop = true;
    FShared->wake.notify_all();
    lock.unlock();
    FShared->WakeWorker();
    // The worker closes the connection (QUIT) on its way out; give it a moment so that the
    // process does not end under it, but never hang the caller on a server that stalls.
    lock.lock();
    FShared->ended.wait_for(lock, std::chrono::seconds(2), [this] { return FShared->finished; });
}

quint64 FtpSession::Enqueue(const FtpCommand& command, std::function<void(quint64, const FtpResult&)> deliver)
{
    std::unique_lock lock(FShared->mutex);
    const quint64 id = FShared->nextId++;
    if (command.kind == FtpCommand::Kind::Noop && (FShared->running || !FShared->queue.empty())) {
        lock.unlock();
        FtpResult busy;
        busy.error = {FtpErrorKind::Busy, 0, QCoreApplication::translate("FtpSession", "Serwer wykonuje inne polecenie.")};
        deliver(id, busy);
        return id;
    }
    FShared->queue.push_back({id, command, std::move(deliver)});
    FShared->wake.notify_all();
    return id;
}

quint64 FtpSession::Start(const FtpCommand& command)
{
    std::weak_ptr<Shared> weak = FShared;
    return Enqueue(command, [weak](quint64 id, const FtpResult& result) {
        if (auto shared = weak.lock())
            shared->Post([id, result](FtpSession* session) { Q_EMIT session->Finished(id, result); });
    });
}

FtpResult FtpSession::Run(const FtpCommand& command)
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        FtpResult refused;
        refused.error = {FtpErrorKind::WrongThread, 0, QStringLiteral("a blocking FTP command on the user-interface thread")};
        return refused;
    }
    auto promise = std::make_shared<std::promise<FtpResult>>();
    std::future<FtpResult> future = promise->get_future();
    Enqueue(command, [promise](quint64, const FtpResult& result) { promise->set_value(result); });
    return future.get();
}

void FtpSession::Cancel()
{
    {
        std::lock_guard lock(FShared->mutex);
        FShared->cancelBelow = FShared->nextId;
    }
    FShared->WakeWorker();
}

bool FtpSession::IsBusy() const
{
    std::lock_guard lock(FShared->mutex);
    return FShared->running || !FShared->queue.empty();
}

bool FtpSession::IsConnected() const
{
    std::lock_guard lock(FShared->mutex);
    return FShared->connected;
}

bool FtpSession::IsSecure() const
{
    std::lock_guard lock(FShared->mutex);
    return FShared->secure;
}

QString FtpSession::Folder() const
{
    std::lock_guard lock(FShared->mutex);
    return FShared->folder;
}
