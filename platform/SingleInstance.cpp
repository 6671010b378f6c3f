#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTaken = 'K';
constexpr int kHeader = 4;

QString nameFor(const QString& configFolder)
{
    // The settings folder decides which editor a start belongs to; its hash keeps the
    // socket name short enough for the socket address (about a hundred bytes).
    const QByteArray key = QDir::cleanPath(QFileInfo(configFolder).absoluteFilePath()).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20));
}

}  // namespace

InstanceMessageStatus DecodeInstanceMessage(const QByteArray& received, QString& text)
{
    if (received.size() < kHeader)
        return InstanceMessageStatus::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(received.constData());
    if (length == 0 || length > quint32(MaxInstanceMessage))
        return InstanceMessageStatus::Invalid;
    if (received.size() < kHeader + qsizetype(length))
        return InstanceMessageStatus::Incomplete;
    if (received.size() > kHeader + qsizetype(length))
        return InstanceMessageStatus::Invalid;
    // A leading byte-order mark is part of the name, not a marker to drop; a sequence cut
    // at the end is an error, not something still to come.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString decoded = decoder(QByteArrayView(received).sliced(kHeader));
    if (decoder.hasError() || decoded.contains(QChar(0)))
        return InstanceMessageStatus::Invalid;
    text = std::move(decoded);
    return InstanceMessageStatus::Complete;
}

QByteArray EncodeInstanceMessage(const QString& text)
{
    const QByteArray body = text.toUtf8();
    if (body.isEmpty() || body.size() > MaxInstanceMessage)
        return {};
    QByteArray message(kHeader, '\0');
    qToBigEndian<quint32>(quint32(body.size()), message.data());
    message += body;
    // A text the receiver would not read back the same (a NUL, a lone surrogate) is not sent.
    QString back;
    if (DecodeInstanceMessage(message, back) != InstanceMessageStatus::Complete || back != text)
        return {};
    return message;
}

SingleInstance::SingleInstance(const QString& configFolder, const QString& runtimeFolder, QObject* parent)
    : QObject(parent),
      FConfigFolder(configFolder),
      FRuntimeFolder(runtimeFolder.isEmpty() ? DefaultRuntimeFolder() : runtimeFolder),
      FPeerCheck([](uid_t uid) { return uid == ::geteuid(); })
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: a start that finds the lock free may remove it.
    delete FServer;
    FServer = nullptr;
}

QString SingleInstance::DefaultRuntimeFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + QStringLiteral("/taldrix-") + QString::number(::geteuid());
    return base + QStringLiteral("/taldrix");
}

QString SingleInstance::SocketPath(const QString& configFolder, const QString& runtimeFolder)
{
    return runtimeFolder + u'/' + nameFor(configFolder) + QStringLiteral(".sock");
}

QString SingleInstance::LockPath(const QString& configFolder, const QString& runtimeFolder)
{
    return runtimeFolder + u'/' + nameFor(configFolder) + QStringLiteral(".lock");
}

bool SingleInstance::PrepareFolder()
{
    const QByteArray path = QFile::encodeName(FRuntimeFolder);
    QDir().mkpath(QFileInfo(FRuntimeFolder).absolutePath());
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        FError = QStringLiteral("Nie można utworzyć folderu %1").arg(FRuntimeFolder);
        return false;
    }
    // Whoever can enter the folder could plant a socket of his own or read the names we
    // hand over; a folder of another user is never ours to use.
    if (st.st_uid != ::geteuid()) {
        FError = QStringLiteral("Folder %1 należy do innego użytkownika").arg(FRuntimeFolder);
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        FError = QStringLiteral("Folder %1 jest dostępny dla innych użytkowników").arg(FRuntimeFolder);
        return false;
    }
    return true;
}

SingleInstance::Role SingleInstance::Start()
{
    if (FRole != Unavailable)
        return FRole;
    if (!PrepareFolder())
        return FRole;
    const QString socketPath = SocketPath(FConfigFolder, FRuntimeFolder);
    if (QFile::encodeName(socketPath).size() >= 108) {
        FError = QStringLiteral("Za długa nazwa gniazda: %1").arg(socketPath);
        return FRole;
    }
    FLock = std::make_unique<QLockFile>(LockPath(FConfigFolder, FRuntimeFolder));
    // A lock is stale only when its process is gone, however long an editor has run.
    FLock->setStaleLockTime(0);
    if (!FLock->tryLock(0)) {
        if (FLock->error() == QLockFile::LockFailedError) {
            FRole = Secondary;
        } else {
            FError = QStringLiteral("Nie można założyć blokady %1").arg(FLock->fileName());
        }
        FLock.reset();
        return FRole;
    }
    // Only the holder of the lock may remove a socket: one still in use would leave its
    // editor without a channel.
    QLocalServer::removeServer(socketPath);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(socketPath)) {
        FError = FServer->errorString();
        delete FServer;
        FServer = nullptr;
        // Holding the lock without listening would make every later start hand its file
        // to nobody.
        FLock.reset();
        return FRole;
    }
    connect(FServer, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    FRole = Primary;
    return FRole;
}

void SingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        struct ucred peer {};
        socklen_t size = sizeof peer;
        if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            !FPeerCheck(peer.uid)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            if (!socket->isOpen())
                return;
            *received += socket->read(kHeader + MaxInstanceMessage + 1 - received->size());
            QString text;
            switch (DecodeInstanceMessage(*received, text)) {
            case InstanceMessageStatus::Incomplete:
                if (received->size() <= kHeader + MaxInstanceMessage)
                    return;
                [[fallthrough]];
            case InstanceMessageStatus::Invalid:
                socket->abort();
                socket->deleteLater();
                return;
            case InstanceMessageStatus::Complete:
                socket->write(&kTaken, 1);
                socket->flush();
                socket->disconnectFromServer();
                Q_EMIT MessageReceived(text);
                return;
            }
        });
        // A peer that connects and says nothing must not hold a connection for ever.
        QTimer::singleShot(FReadTimeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            Q_EMIT socket->readyRead();
    }
}

bool SingleInstance::Send(const QString& text, int timeoutMs)
{
    const QByteArray message = EncodeInstanceMessage(text);
    if (message.isEmpty()) {
        FError = QStringLiteral("Nie można przekazać tej nazwy uruchomionemu programowi");
        return false;
    }
    const QString socketPath = SocketPath(FConfigFolder, FRuntimeFolder);
    QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(message);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            }
            while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            char answer = 0;
            if (socket.read(&answer, 1) == 1 && answer == kTaken)
                return true;
            FError = QStringLiteral("Uruchomiony program nie przyjął nazwy pliku");
            return false;
        }
        // The editor holding the lock may be a moment away from listening.
        QThread::msleep(25);
    } while (!deadline.hasExpired());
    FError = QStringLiteral("Uruchomiony program nie odpowiada");
    return false;
}
