#pragma once
// One connection to an FTP server. Commands run one after another on a worker thread of the
// session's own, through libcurl; the thread that owns the session never waits for the
// network. Start() queues a command and its result arrives as the Finished signal, in the
// thread the session lives in; Run() is the blocking form for worker threads (and tests),
// refused on the user-interface thread. Cancel() may be called from any thread.
//
// Credentials reach libcurl only as credentials: no URL, log line or error text carries the
// password. Transfers are binary (TYPE I). Names of entries are checked before anything is
// sent (IsSafeRemoteName) and percent-encoded in the request URLs.

#include "remote/ftp/FtpOptions.h"
#include "remote/ftp/FtpResult.h"

#include <QObject>
#include <functional>
#include <memory>

class FtpSession : public QObject {
    Q_OBJECT
public:
    // A steady clock in milliseconds: how the session measures stalls and spaces progress
    // reports. Tests pass one they move themselves.
    using Clock = std::function<qint64()>;

    explicit FtpSession(FtpOptions options, QObject* parent = nullptr, Clock clock = {});
    // Cancels what runs or waits; the worker closes the connection and ends by itself.
    ~FtpSession() override;

    // Queues the command; its result comes with Finished(id, ...). Any thread.
    quint64 Start(const FtpCommand& command);
    // Runs the command and waits for its result (no Finished signal). Refused with
    // WrongThread on the user-interface thread.
    FtpResult Run(const FtpCommand& command);
    // Ends the running command and every queued one with Cancelled, within a moment. A
    // cancelled transfer drops its connection; the next command connects and logs in again.
    void Cancel();

    bool IsBusy() const;       // a command runs or waits
    bool IsConnected() const;  // logged in, and neither closed nor lost since
    bool IsSecure() const;     // the last login went over TLS
    QString Folder() const;    // the remote folder commands work in
    const FtpOptions& Options() const { return FOptions; }

    struct Shared;

Q_SIGNALS:
    void Finished(quint64 id, const FtpResult& result);
    // Bytes moved so far and the total (-1 when unknown); at most ten per second.
    void Progress(quint64 id, qint64 done, qint64 total);
    void StatusChanged(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    quint64 Enqueue(const FtpCommand& command, std::function<void(quint64, const FtpResult&)> deliver);

    FtpOptions FOptions;
    std::shared_ptr<Shared> FShared;
};
