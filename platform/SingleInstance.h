#pragma once
// One running editor per settings folder. The first start takes a lock file and listens on
// a local socket; a later start finds the lock taken and hands its file over through the
// socket, then quits. Both live in a private (0700) runtime folder and are named after the
// settings folder, so editors with different settings (and tests) never reach each other.
//
// Every connection carries one message: a 4-byte big-endian length and that many bytes of
// UTF-8 text, at most MaxInstanceMessage bytes. The receiver answers one byte, 'K' when it
// took the message. Only connections from the same user are heard.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// Longest message text in bytes: a path or URL, with room to spare.
constexpr qsizetype MaxInstanceMessage = 64 * 1024;

enum class InstanceMessageStatus { Incomplete, Complete, Invalid };

// Reads the one message of a connection from what has arrived so far. Invalid: too long,
// not UTF-8, empty, holding a NUL character, or followed by further bytes.
InstanceMessageStatus DecodeInstanceMessage(const QByteArray& received, QString& text);
// The bytes that carry `text`; empty when it could not be decoded back (empty, too long,
// holding a NUL).
QByteArray EncodeInstanceMessage(const QString& text);

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum Role {
        Unavailable,  // no private folder, lock or socket could be had: run alone, unheard
        Primary,      // holds the lock and listens
        Secondary,    // another editor holds the lock
    };

    // `runtimeFolder` empty: the user's runtime folder (XDG_RUNTIME_DIR) + "/taldrix".
    explicit SingleInstance(const QString& configFolder, const QString& runtimeFolder = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens, or finds that another editor holds it. The runtime
    // folder is made private when it is ours but open to others; one owned by someone
    // else, or a link, is refused (Unavailable).
    Role Start();
    Role role() const { return FRole; }
    QString ErrorString() const { return FError; }

    // A secondary start's hand-over: true once the running editor took the message.
    // Connecting is tried again until `timeoutMs` passes, for an editor that holds the
    // lock and is about to listen.
    bool Send(const QString& text, int timeoutMs = 5000);

    // Who may talk to us; the default hears only our own user id.
    void SetPeerCheck(std::function<bool(uid_t)> check) { FPeerCheck = std::move(check); }
    // A connection that has not completed its message after this long is closed.
    void SetReadTimeout(int ms) { FReadTimeout = ms; }

    // The socket and lock file names for a settings folder.
    static QString DefaultRuntimeFolder();
    static QString SocketPath(const QString& configFolder, const QString& runtimeFolder);
    static QString LockPath(const QString& configFolder, const QString& runtimeFolder);

Q_SIGNALS:
    // One per accepted connection, in the order the messages completed.
    void MessageReceived(const QString& text);

private:
    bool PrepareFolder();
    void AcceptConnections();
    void ReadFrom(QLocalSocket* socket);

    QString FConfigFolder;
    QString FRuntimeFolder;
    Role FRole = Unavailable;
    QString FError;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer* FServer = nullptr;
    std::function<bool(uid_t)> FPeerCheck;
    int FReadTimeout = 5000;
};
