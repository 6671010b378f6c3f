// The worker thread of an FTP session: runs the queued commands one after another over one
// libcurl easy handle, driven through a multi handle so that a cancel or a stall ends a
// command at once instead of at libcurl's next timeout.
//
// libcurl keeps the control connection between requests and knows which folder it left
// the server in. Every request names its folder absolutely, so a connection libcurl had to
// open again (after a cancel, or one the server closed while idle) lands in the right
// place. Commands without a transfer are requests without a body whose commands follow the
// change of folder (post-quote); their replies arrive through the header callback.

#include "remote/ftp/FtpNames.h"
#include "remote/ftp/FtpProgressThrottle.h"
#include "remote/ftp/FtpReplies.h"
#include "remote/ftp/FtpSessionShared.h"
#include "platform/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFtp, "taldrix.ftp", QtWarningMsg)

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FtpSession", text); }

// A name shown in a message: control characters could break the message's lines.
QString Printable(QString name)
{
    for (QChar& c : name)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            c = QLatin1Char('?');
    return name;
}

FtpResult Failure(FtpErrorKind kind, const QString& text, int code = 0)
{
    FtpResult result;
    result.error = {kind, code, text};
    return result;
}

// A host as it may stand in a URL: a name or IPv4 address, or an IPv6 address in brackets.
std::optional<QByteArray> UrlHost(const QString& host)
{
    if (host.isEmpty())
        return std::nullopt;
    bool ipv6 = host.contains(QLatin1Char(':'));
    for (QChar c : host) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        if (!plain && !(ipv6 && c == u':'))
            return std::nullopt;
    }
    return ipv6 ? '[' + host.toLatin1() + ']' : host.toLatin1();
}

// A name for an upload on its way, beside the target and unlike any name a user keeps:
// hidden, marked as partial, with a random part that two uploads never share.
QString TemporaryUploadName(const QString& target)
{
    // Not ".ht…": servers commonly refuse names of that kind.
    const QString random = QString::number(QRandomGenerator::system()->generate64(), 36);
    const QString stem = target.size() > 180 ? QString() : target;
    return QStringLiteral(".upload-%1-%2.part").arg(random, stem);
}

bool ActiveTlsWorks()
{
    // Up to 7.88 libcurl sets up no TLS on a data connection the server opens.
    return curl_version_info(CURLVERSION_NOW)->version_num >= 0x080000;
}

struct Request {
    QByteArray path;                 // from FtpRequestPath
    QList<QByteArray> commands;      // sent after the change of folder
    bool listing = false;
    bool longListing = false;        // LIST even where MLSD is offered
    bool fresh = false;              // a new connection (login)
    QIODevice* sink = nullptr;       // download target
    QString sinkName;                // the file it becomes, for messages
    QByteArray* collect = nullptr;   // listing target
    QIODevice* source = nullptr;     // upload source
    qint64 sourceSize = -1;
};

struct Outcome {
    CURLcode code = CURLE_OK;
    bool cancelled = false;
    bool timedOut = false;
    FtpReplyReader replies;
    QString curlText;
    std::optional<FtpError> local;  // a local file failed
};

class Worker {
public:
    explicit Worker(std::shared_ptr<FtpSession::Shared> shared);
    ~Worker();
    void Loop();

private:
    FtpResult Execute(const FtpJob& job);
    FtpResult Login(const FtpJob& job);
    FtpResult Folder(const FtpJob& job, const QString& target);
    FtpResult List(const FtpJob& job);
    FtpResult Simple(const FtpJob& job, const QList<QByteArray>& commands);
    FtpResult Size(const FtpJob& job);
    FtpResult Modified(const FtpJob& job);
    FtpResult Retrieve(const FtpJob& job);
    FtpResult Store(const FtpJob& job);
    Outcome Upload(QFile& file, const QString& name, quint64 id);
    void RemoveLeftover(const QString& name);
    FtpResult Quit();

    Outcome Perform(const Request& request, quint64 id);
    void Configure(const Request& request, Outcome& outcome);
    FtpResult Fail(const Outcome& outcome);
    QString CurrentFolder();
    void SetConnected(bool connected, const QString& status);
    QByteArray Encode(const QString& text) const { return text.toUtf8(); }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnRead(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int OnCloseSocket(void* self, curl_socket_t socket);
    void ReportProgress(qint64 moved, qint64 total);

    std::shared_ptr<FtpSession::Shared> S;
    CURL* FEasy = nullptr;
    CURLM* FMulti = nullptr;
    bool FMachineListing = false;
    long FSslLevel = CURLUSESSL_NONE;  // chosen at the login from the options

    // The request in progress, for the callbacks.
    quint64 FJobId = 0;
    const Request* FRequest = nullptr;
    Outcome* FOutcome = nullptr;
    qint64 FLastActivity = 0;
    qint64 FMoved = -1;
    // While an upload runs to its end, its data connection is closed politely (see OnCloseSocket).
    bool FEndPolitely = false;
    FtpProgressThrottle FThrottle;
    char FErrorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* FCommands = nullptr;
};

Worker::Worker(std::shared_ptr<FtpSession::Shared> shared) : S(std::move(shared))
{
    FEasy = curl_easy_init();
    FMulti = curl_multi_init();
    curl_multi_setopt(FMulti, CURLMOPT_MAXCONNECTS, 1L);
    std::lock_guard lock(S->pollMutex);
    S->multi = FMulti;
}

Worker::~Worker()
{
    {
        std::lock_guard lock(S->pollMutex);
        S->multi = nullptr;
    }
    curl_multi_cleanup(FMulti);  // closes the connection, with QUIT when it is usable
    curl_easy_cleanup(FEasy);
    curl_slist_free_all(FCommands);
}

void Worker::Loop()
{
    for (;;) {
        FtpJob job;
        {
            std::unique_lock lock(S->mutex);
            S->wake.wait(lock, [this] { return S->stop || !S->queue.empty(); });
            if (S->queue.empty())
                return;
            job = std::move(S->queue.front());
            S->queue.pop_front();
            S->running = true;
        }
        const FtpResult result = S->Cancelled(job.id) ? Failure(FtpErrorKind::Cancelled, Tr("Operacja została przerwana.")) : Execute(job);
        {
            std::lock_guard lock(S->mutex);
            S->running = false;
        }
        job.deliver(job.id, result);
    }
}

void Worker::SetConnected(bool connected, const QString& status)
{
    {
        std::lock_guard lock(S->mutex);
        S->connected = connected;
    }
    if (!status.isEmpty())
        S->Post([status](FtpSession* session) { Q_EMIT session->StatusChanged(status); });
}

QString Worker::CurrentFolder()
{
    std::lock_guard lock(S->mutex);
    return S->folder;
}

FtpResult Worker::Execute(const FtpJob& job)
{
    using Kind = FtpCommand::Kind;
    const FtpCommand& c = job.command;
    if (c.kind == Kind::Login)
        return Login(job);
    if (c.kind == Kind::Quit)
        return Quit();
    {
        std::lock_guard lock(S->mutex);
        if (!S->connected)
            return Failure(FtpErrorKind::NotConnected, Tr("Brak połączenia z serwerem."));
    }
    const auto refuse = [](const QString& name) {
        return Failure(FtpErrorKind::UnsafeName, Tr("Niedozwolona nazwa pliku lub folderu: \"%1\".").arg(Printable(name)));
    };
    switch (c.kind) {
    case Kind::CurrentFolder:
        return Folder(job, CurrentFolder());
    case Kind::ChangeFolder:
        if (!IsSafeRemotePath(c.first))
            return refuse(c.first);
        return Folder(job, ResolveRemoteFolder(CurrentFolder(), c.first));
    case Kind::List:
        return List(job);
    case Kind::MakeFolder:
    case Kind::RemoveFolder:
    case Kind::DeleteFile: {
        if (!IsSafeRemoteName(c.first))
            return refuse(c.first);
        const char* verb = c.kind == Kind::MakeFolder ? "MKD " : c.kind == Kind::RemoveFolder ? "RMD " : "DELE ";
        return Simple(job, {verb + Encode(c.first)});
    }
    case Kind::Rename:
        if (!IsSafeRemoteName(c.first))
            return refuse(c.first);
        if (!IsSafeRemoteName(c.second))
            return refuse(c.second);
        return Simple(job, {"RNFR " + Encode(c.first), "RNTO " + Encode(c.second)});
    case Kind::Size:
        if (!IsSafeRemoteName(c.first))
            return refuse(c.first);
        return Size(job);
    case Kind::Modified:
        if (!IsSafeRemoteName(c.first))
            return refuse(c.first);
        return Modified(job);
    case Kind::Retrieve:
        if (!IsSafeRemoteName(c.first))
            return refuse(c.first);
        return Retrieve(job);
    case Kind::Store:
        if (!IsSafeRemoteName(c.second))
            return refuse(c.second);
        return Store(job);
    case Kind::Noop:
        return Simple(job, {"NOOP"});
    case Kind::Login:
    case Kind::Quit:
        break;
    }
    return Failure(FtpErrorKind::ServerReply, Tr("Nieznane polecenie."));
}

FtpResult Worker::Login(const FtpJob& job)
{
    SetConnected(false, {});
    const FtpOptions& o = S->options;
    if (!UrlHost(o.host) || o.port < 1 || o.port > 65535)
        return Failure(FtpErrorKind::UnsafeName, Tr("Niedozwolony adres serwera: \"%1\".").arg(Printable(o.host)));
    // Up to 7.88 libcurl cannot protect a data connection the server opens: required TLS
    // is refused in active mode; TLS where offered then protects the login and the commands
    // (the password above all), and the data goes as it is.
    const bool dataTls = o.passive || ActiveTlsWorks();
    if (o.tls && !o.tlsOptional && !dataTls)
        return Failure(FtpErrorKind::Tls, Tr("Tryb aktywny z szyfrowaniem TLS nie działa z tą wersją biblioteki libcurl. Użyj trybu pasywnego."));
    FSslLevel = !o.tls ? CURLUSESSL_NONE : !o.tlsOptional ? CURLUSESSL_ALL : dataTls ? CURLUSESSL_TRY : CURLUSESSL_CONTROL;
    S->Post([host = o.host](FtpSession* session) { Q_EMIT session->StatusChanged(QCoreApplication::translate("FtpSession", "Łączenie z serwerem %1...").arg(host)); });

    Request request;
    request.path = "/";  // the login folder: no change of folder before the commands
    request.fresh = true;
    // A server that lacks FEAT or OPTS UTF8 still logs in ("*": failure ignored).
    request.commands = {"*FEAT", "*OPTS UTF8 ON", "PWD"};
    Outcome outcome = Perform(request, job.id);
    if (FSslLevel == CURLUSESSL_CONTROL && outcome.code == CURLE_USE_SSL_FAILED && !outcome.cancelled && !outcome.timedOut) {
        // The server offers no TLS, which was only preferred.
        FSslLevel = CURLUSESSL_NONE;
        outcome = Perform(request, job.id);
    }
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK || outcome.local) {
        FtpResult result = Fail(outcome);
        SetConnected(false, {});
        return result;
    }
    const std::optional<FtpReply> features = outcome.replies.Last(211);
    FMachineListing = features && OffersMachineListing(*features);
    const std::optional<FtpReply> pwd = outcome.replies.Last(257);
    const std::optional<QString> folder = pwd ? ParseFolderReply(pwd->Text()) : std::nullopt;
    if (!folder || !IsSafeRemotePath(*folder))
        return Failure(FtpErrorKind::ServerReply, Tr("Serwer nie podał poprawnej nazwy bieżącego folderu."), pwd ? pwd->code : 0);
    {
        std::lock_guard lock(S->mutex);
        S->folder = *folder;
    }
    // Which protection the login got: a server may have turned TLS down where it was optional.
    bool secure = false;
    for (const FtpReply& reply : outcome.replies.Replies())
        secure = secure || reply.code == 234;
    {
        std::lock_guard lock(S->mutex);
        S->secure = secure;
    }
    SetConnected(true, !secure                           ? Tr("Zalogowano na serwerze %1 (połączenie nieszyfrowane).").arg(o.host)
                       : FSslLevel == CURLUSESSL_CONTROL ? Tr("Zalogowano na serwerze %1 (połączenie szyfrowane TLS, pliki przesyłane bez szyfrowania).").arg(o.host)
                                                         : Tr("Zalogowano na serwerze %1 (połączenie szyfrowane TLS).").arg(o.host));
    FtpResult result;
    result.folder = *folder;
    return result;
}

FtpResult Worker::Folder(const FtpJob& job, const QString& target)
{
    Request request;
    request.path = FtpRequestPath(target);
    request.commands = {"PWD"};
    const Outcome outcome = Perform(request, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK)
        return Fail(outcome);
    const std::optional<FtpReply> pwd = outcome.replies.Last(257);
    std::optional<QString> folder = pwd ? ParseFolderReply(pwd->Text()) : std::nullopt;
    if (!folder || !IsSafeRemotePath(*folder))
        folder = target;
    {
        std::lock_guard lock(S->mutex);
        S->folder = *folder;
    }
    FtpResult result;
    result.folder = *folder;
    return result;
}

FtpResult Worker::List(const FtpJob& job)
{
    QByteArray data;
    Request request;
    request.path = FtpRequestPath(CurrentFolder());
    request.listing = true;
    request.longListing = job.command.first == QLatin1String("LIST");
    request.collect = &data;
    const Outcome outcome = Perform(request, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK)
        return Fail(outcome);
    FtpResult result;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        result.lines << QString::fromUtf8(line);
    }
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

FtpResult Worker::Simple(const FtpJob& job, const QList<QByteArray>& commands)
{
    Request request;
    request.path = FtpRequestPath(CurrentFolder());
    request.commands = commands;
    const Outcome outcome = Perform(request, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK)
        return Fail(outcome);
    return {};
}

FtpResult Worker::Size(const FtpJob& job)
{
    Request request;
    request.path = FtpRequestPath(CurrentFolder());
    // Some servers answer SIZE only for binary transfers.
    request.commands = {"TYPE I", "SIZE " + Encode(job.command.first)};
    const Outcome outcome = Perform(request, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK)
        return Fail(outcome);
    const std::optional<FtpReply> reply = outcome.replies.Last(213);
    FtpResult result;
    result.size = reply ? ParseSizeReply(reply->Text()) : std::nullopt;
    if (!result.size)
        return Failure(FtpErrorKind::ServerReply, Tr("Serwer nie podał wielkości pliku."), reply ? reply->code : 0);
    return result;
}

FtpResult Worker::Modified(const FtpJob& job)
{
    Request request;
    request.path = FtpRequestPath(CurrentFolder());
    request.commands = {"MDTM " + Encode(job.command.first)};
    const Outcome outcome = Perform(request, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK)
        return Fail(outcome);
    const std::optional<FtpReply> reply = outcome.replies.Last(213);
    FtpResult result;
    result.modified = reply ? reply->Text().trimmed() : QString();
    if (result.modified.isEmpty())
        return Failure(FtpErrorKind::ServerReply, Tr("Serwer nie podał czasu zmiany pliku."), reply ? reply->code : 0);
    return result;
}

FtpResult Worker::Retrieve(const FtpJob& job)
{
    const QString& localPath = job.command.second;
    const auto cannotWrite = [&](const QString& reason) {
        return Failure(FtpErrorKind::LocalFile, Tr("Nie można zapisać pliku \"%1\": %2").arg(localPath, reason));
    };
    if (localPath.isEmpty())
        return cannotWrite(Tr("brak nazwy pliku"));
    // The download goes to a temporary file beside the target, which takes the target's
    // place only when complete: a failed download leaves the old file as it was. The copy
    // is not forced to the disk first: the server still holds the file, and waiting for
    // the disk would make every large download markedly slower.
    TAtomicFileWriter file(localPath, TAtomicFileWriter::ReplaceLink, TAtomicFileWriter::Quick);
    if (!file.Open())
        return cannotWrite(file.Reason());
    Request request;
    request.path = FtpRequestPath(CurrentFolder(), job.command.first);
    request.sink = &file.Device();
    request.sinkName = localPath;
    const Outcome outcome = Perform(request, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK || outcome.local)
        return Fail(outcome);  // the new file goes with `file`
    const qint64 size = file.Device().size();
    if (!file.Commit())
        return cannotWrite(file.Reason());
    ReportProgress(size, size);
    return {};
}

FtpResult Worker::Store(const FtpJob& job)
{
    const QString& localPath = job.command.first;
    const QString& target = job.command.second;
    const auto cannotRead = [&](const QString& reason) {
        return Failure(FtpErrorKind::LocalFile, Tr("Nie można odczytać pliku \"%1\": %2").arg(localPath, reason));
    };
    // Regular files only, checked on the open file itself: opening a pipe would wait for a
    // writer, and the session with it; a device would never end.
    const int fd = ::open(QFile::encodeName(localPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return cannotRead(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return cannotRead(Tr("to nie jest zwykły plik"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotRead(file.errorString());
    }
    const qint64 size = file.size();
    const QString unchanged = Tr("Plik \"%1\" na serwerze pozostał bez zmian.").arg(Printable(target));
    const auto withNote = [](FtpResult result, const QString& note) {
        result.error.text += QLatin1Char('\n') + note;
        return result;
    };

    // The file goes up under a name of its own in the same folder and takes the target's
    // place only once it is all there: an upload cut short leaves the server's copy whole.
    const QString temporary = TemporaryUploadName(target);
    // The partial file goes again, unless the server never opened it (no 1xx mark came
    // before the data) or stopped answering altogether.
    bool opened = false;
    const auto giveUp = [&](const Outcome& outcome) {
        const FtpResult failed = Fail(outcome);
        if (opened && !outcome.timedOut && outcome.code != CURLE_OPERATION_TIMEDOUT)
            RemoveLeftover(temporary);
        return withNote(failed, unchanged);
    };
    Outcome outcome = Upload(file, temporary, job.id);
    for (const FtpReply& reply : outcome.replies.Replies())
        opened = opened || reply.code == 125 || reply.code == 150;
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK || outcome.local)
        return giveUp(outcome);
    // Where the server can tell, what arrived is checked before it replaces anything.
    Request sizeRequest;
    sizeRequest.path = FtpRequestPath(CurrentFolder());
    sizeRequest.commands = {"TYPE I", "SIZE " + Encode(temporary)};
    outcome = Perform(sizeRequest, job.id);
    // A refused SIZE only means the server cannot tell.
    if (outcome.cancelled || outcome.timedOut || (outcome.code != CURLE_OK && outcome.code != CURLE_QUOTE_ERROR))
        return giveUp(outcome);
    if (outcome.code == CURLE_OK) {
        const std::optional<FtpReply> reply = outcome.replies.Last(213);
        const std::optional<qint64> stored = reply ? ParseSizeReply(reply->Text()) : std::nullopt;
        if (stored && *stored != size) {
            RemoveLeftover(temporary);
            return withNote(Failure(FtpErrorKind::ConnectionLost,
                                    Tr("Serwer otrzymał %1 z %2 bajtów pliku.").arg(*stored).arg(size)),
                            unchanged);
        }
    }
    Request rename;
    rename.path = FtpRequestPath(CurrentFolder());
    rename.commands = {"RNFR " + Encode(temporary), "RNTO " + Encode(target)};
    outcome = Perform(rename, job.id);
    if (outcome.code == CURLE_OK && !outcome.cancelled && !outcome.timedOut) {
        ReportProgress(size, size);
        return {};
    }
    const std::optional<FtpReply> refusal = outcome.replies.Last();
    const bool refused = !outcome.cancelled && !outcome.timedOut && outcome.code == CURLE_QUOTE_ERROR && refusal && refusal->code >= 400 && refusal->code != 421;
    if (!refused)
        return giveUp(outcome);
    // A server that will not rename over an existing file gets the file under its name
    // directly, the one way left to store it there; the user hears that this upload could
    // not protect the server's copy.
    RemoveLeftover(temporary);
    if (!file.seek(0))
        return cannotRead(file.errorString());
    outcome = Upload(file, target, job.id);
    if (outcome.cancelled || outcome.timedOut || outcome.code != CURLE_OK || outcome.local) {
        FtpResult failed = Fail(outcome);
        const std::optional<FtpReply> last = outcome.replies.Last();
        // Refused before any byte went: the server never opened its copy.
        const bool untouched = FMoved <= 0 && last && last->code >= 400 && !outcome.cancelled && !outcome.timedOut;
        return withNote(failed, untouched ? unchanged
                                          : Tr("Plik \"%1\" wysłano wprost pod jego nazwą i przesyłanie się nie powiodło: "
                                               "kopia na serwerze jest teraz niepełna.")
                                                .arg(Printable(target)));
    }
    ReportProgress(size, size);
    FtpResult result;
    result.notice = Tr("Serwer nie pozwolił zastąpić pliku \"%1\" przez zmianę nazwy; plik wysłano wprost pod jego nazwą.")
                        .arg(Printable(target));
    const QString notice = result.notice;
    S->Post([notice](FtpSession* session) { Q_EMIT session->StatusChanged(notice); });
    return result;
}

Outcome Worker::Upload(QFile& file, const QString& name, quint64 id)
{
    Request request;
    request.path = FtpRequestPath(CurrentFolder(), name);
    request.source = &file;
    request.sourceSize = file.size();
    return Perform(request, id);
}

void Worker::RemoveLeftover(const QString& name)
{
    // Also after a cancel: the partial file is the program's own and goes, on a connection
    // opened again if need be. It takes a number of its own, so that the cancel that ended
    // the upload leaves it alone while a later one (or closing the session) still ends it.
    quint64 id = 0;
    {
        std::lock_guard lock(S->mutex);
        if (S->stop)
            return;
        id = S->nextId++;
    }
    Request request;
    request.path = FtpRequestPath(CurrentFolder());
    request.commands = {"DELE " + Encode(name)};
    const Outcome outcome = Perform(request, id);
    // The server answered on a connection opened anew: the session is usable again.
    if (!outcome.cancelled && !outcome.timedOut && (outcome.code == CURLE_OK || outcome.code == CURLE_QUOTE_ERROR)) {
        std::lock_guard lock(S->mutex);
        S->connected = true;
    }
}

FtpResult Worker::Quit()
{
    // Closing the multi handle closes its connection, saying QUIT when the connection is
    // usable; errors on the way out change nothing. A new handle serves the next login.
    CURLM* old = FMulti;
    FMulti = curl_multi_init();
    curl_multi_setopt(FMulti, CURLMOPT_MAXCONNECTS, 1L);
    {
        std::lock_guard lock(S->pollMutex);
        S->multi = FMulti;
    }
    curl_multi_cleanup(old);
    SetConnected(false, Tr("Rozłączono."));
    return {};
}

void Worker::Configure(const Request& request, Outcome& outcome)
{
    const FtpOptions& o = S->options;
    CURL* e = FEasy;
    curl_easy_reset(e);
    const QByteArray url = "ftp://" + UrlHost(o.host).value_or(QByteArray()) + ':' + QByteArray::number(o.port) + request.path;
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_USERNAME, o.user.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, o.password.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &Worker::OnCloseSocket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    // Large reads and writes: a transfer of many megabytes otherwise spends its time in
    // callbacks of a few kilobytes each.
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, o.stallTimeoutMs / 1000)));
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    if (!o.passive)
        curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    if (FSslLevel != CURLUSESSL_NONE) {
        curl_easy_setopt(e, CURLOPT_USE_SSL, FSslLevel);
        curl_easy_setopt(e, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!o.caFile.isEmpty())
            curl_easy_setopt(e, CURLOPT_CAINFO, QFile::encodeName(o.caFile).constData());
    }
    if (request.fresh)
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);

    curl_slist_free_all(FCommands);
    FCommands = nullptr;
    for (const QByteArray& command : request.commands)
        FCommands = curl_slist_append(FCommands, command.constData());
    if (request.listing) {
        if (FMachineListing && !request.longListing)
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    } else if (request.sink) {
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnWrite);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    } else if (request.source) {
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &Worker::OnRead);
        curl_easy_setopt(e, CURLOPT_READDATA, this);
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.sourceSize));
    } else {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    }
    if (FCommands)
        curl_easy_setopt(e, CURLOPT_POSTQUOTE, FCommands);

    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    FErrorBuffer[0] = 0;
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, FErrorBuffer);
    if (lcFtp().isDebugEnabled()) {
        curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Worker::OnDebug);
        curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    }
    Q_UNUSED(outcome);
}

Outcome Worker::Perform(const Request& request, quint64 id)
{
    Outcome outcome;
    FJobId = id;
    FRequest = &request;
    FOutcome = &outcome;
    FMoved = -1;
    FThrottle = FtpProgressThrottle();
    Configure(request, outcome);
    FLastActivity = S->clock();
    FEndPolitely = request.source != nullptr;
    curl_multi_add_handle(FMulti, FEasy);
    bool done = false;
    int blindPasses = 0;  // passes in a row in which libcurl watched no socket
    while (!done) {
        int running = 0;
        if (curl_multi_perform(FMulti, &running) != CURLM_OK) {
            outcome.code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(FMulti, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == FEasy) {
                outcome.code = message->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (S->Cancelled(id)) {
            outcome.cancelled = true;
            break;
        }
        if (S->clock() - FLastActivity >= S->options.stallTimeoutMs) {
            outcome.timedOut = true;
            break;
        }
        // Between two steps of a command (the passive reply read, the data connection not
        // opened yet) libcurl may watch no socket and set no timer; a wait for a socket
        // would then sleep its whole length although the next step is due at once, which
        // cost many uploads a tenth of a second each. Then the library runs again at once,
        // and after that in waits that grow back to the usual one (a socket the probe
        // cannot show, numbered beyond FD_SETSIZE, is still watched by the poll).
        fd_set readable, writable, failed;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        int highest = -1;
        curl_multi_fdset(FMulti, &readable, &writable, &failed, &highest);
        int waitMs = 100;
        if (highest < 0)
            waitMs = std::min(blindPasses++, 100);
        else
            blindPasses = 0;
        curl_multi_poll(FMulti, nullptr, 0, waitMs, nullptr);
    }
    // Taking the handle out mid-transfer drops the connection, at once; libcurl opens a
    // new one for the next request.
    FEndPolitely = false;
    curl_multi_remove_handle(FMulti, FEasy);
    outcome.curlText = QString::fromUtf8(FErrorBuffer[0] ? FErrorBuffer : curl_easy_strerror(outcome.code));
    FRequest = nullptr;
    FOutcome = nullptr;
    return outcome;
}

FtpResult Worker::Fail(const Outcome& outcome)
{
    const QString& secret = S->options.password;
    if (outcome.local) {
        FtpResult result;
        result.error = *outcome.local;
        return result;
    }
    if (outcome.cancelled)
        return Failure(FtpErrorKind::Cancelled, Tr("Operacja została przerwana."));
    const std::optional<FtpReply> last = outcome.replies.Last();
    const bool refused = last && last->code >= 400;
    const QString detail = MaskSecret(refused ? last->Text() : outcome.curlText, secret);
    const int code = last ? last->code : 0;

    FtpErrorKind kind = FtpErrorKind::ServerReply;
    QString text = detail;
    if (outcome.timedOut || outcome.code == CURLE_OPERATION_TIMEDOUT || outcome.code == CURLE_FTP_ACCEPT_TIMEOUT) {
        kind = FtpErrorKind::TimedOut;
        text = Tr("Serwer nie odpowiada: przekroczono czas oczekiwania.");
    } else {
        switch (outcome.code) {
        case CURLE_LOGIN_DENIED:
            kind = FtpErrorKind::LoginDenied;
            text = Tr("Serwer nie przyjął nazwy użytkownika lub hasła. Odpowiedź serwera: %1").arg(detail);
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
            kind = FtpErrorKind::Tls;
            text = Tr("Nie udało się nawiązać bezpiecznego połączenia (TLS): %1").arg(detail);
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            // Never connected: nothing was cut off.
            kind = FtpErrorKind::ConnectionLost;
            text = Tr("Nie udało się połączyć z serwerem. Komunikat biblioteki: %1").arg(detail);
            break;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FAILED_INIT:
            kind = FtpErrorKind::ConnectionLost;
            text = Tr("Połączenie z serwerem zostało przerwane: %1").arg(detail);
            break;
        default:
            if (!refused) {
                kind = FtpErrorKind::ConnectionLost;
                text = Tr("Połączenie z serwerem zostało przerwane: %1").arg(detail);
            } else {
                // The reply is the server's, mostly in English: the user reads first what failed.
                text = Tr("Serwer odrzucił polecenie. Odpowiedź serwera: %1").arg(detail);
            }
            break;
        }
    }
    if (kind == FtpErrorKind::ConnectionLost || kind == FtpErrorKind::TimedOut || kind == FtpErrorKind::Tls)
        SetConnected(false, Tr("Rozłączono."));
    return Failure(kind, MaskSecret(text, secret), code);
}

size_t Worker::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* w = static_cast<Worker*>(self);
    w->FLastActivity = w->S->clock();
    if (w->FOutcome)
        w->FOutcome->replies.AddLine(QString::fromUtf8(data, qsizetype(size * count)));
    return size * count;
}

size_t Worker::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* w = static_cast<Worker*>(self);
    const qsizetype bytes = qsizetype(size * count);
    w->FLastActivity = w->S->clock();
    if (w->FRequest->collect) {
        w->FRequest->collect->append(data, bytes);
        return size * count;
    }
    QIODevice* sink = w->FRequest->sink;
    if (sink->write(data, bytes) != bytes) {
        w->FOutcome->local = FtpError{FtpErrorKind::LocalFile, 0,
                                      Tr("Nie można zapisać pliku \"%1\": %2").arg(w->FRequest->sinkName, sink->errorString())};
        return 0;
    }
    return size * count;
}

size_t Worker::OnRead(char* data, size_t size, size_t count, void* self)
{
    auto* w = static_cast<Worker*>(self);
    w->FLastActivity = w->S->clock();
    QIODevice* source = w->FRequest->source;
    const qint64 read = source->read(data, qint64(size * count));
    if (read < 0) {
        const auto* file = qobject_cast<QFileDevice*>(source);
        const QString name = file ? file->fileName() : QString();
        w->FOutcome->local = FtpError{FtpErrorKind::LocalFile, 0, Tr("Nie można odczytać pliku \"%1\": %2").arg(name, source->errorString())};
        return CURL_READFUNC_ABORT;
    }
    return size_t(read);
}

int Worker::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* w = static_cast<Worker*>(self);
    const Request* r = w->FRequest;
    if (!r || !(r->sink || r->source))
        return 0;
    const qint64 moved = r->source ? qint64(ulNow) : qint64(dlNow);
    const qint64 now = w->S->clock();
    if (moved != w->FMoved) {
        w->FMoved = moved;
        w->FLastActivity = now;
    }
    // Before the data connection carries anything the library knows no total yet; a report
    // then would only show an empty bar with an unknown end.
    if (moved > 0 && w->FThrottle.Due(now))
        w->ReportProgress(moved, r->source ? qint64(ulTotal) : qint64(dlTotal));
    return 0;
}

void Worker::ReportProgress(qint64 moved, qint64 total)
{
    if (FRequest && FRequest->source && FRequest->sourceSize >= 0)
        total = FRequest->sourceSize;
    const quint64 id = FJobId;
    const qint64 shownTotal = total > 0 ? total : -1;
    S->Post([id, moved, shownTotal](FtpSession* session) { Q_EMIT session->Progress(id, moved, shownTotal); });
}

// A server speaking TLS 1.3 sends its session tickets once it has finished its side of
// the handshake, and on an upload's data connection nobody reads them; when they arrive
// after the socket was closed, or wait unread in it, the system answers with a reset,
// which throws away the end of the upload still on its way, and the server reports
// "426 Failure reading network stream". So an upload that ran to its end closes its
// connection the polite way: our side ended first, then what the server still sends is
// read and dropped until it closes its own side, for a moment at most. Anything else (a
// cancel, a stall, a listening socket) is closed at once.
int Worker::OnCloseSocket(void* self, curl_socket_t socket)
{
    const auto* w = static_cast<const Worker*>(self);
    if (w && w->FEndPolitely && ::shutdown(socket, SHUT_WR) == 0) {
        constexpr qint64 kMostBytes = 1 << 20;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        char sink[16384];
        qint64 dropped = 0;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            pollfd wait{socket, POLLIN, 0};
            if (left <= 0 || ::poll(&wait, 1, int(left)) <= 0)
                break;
            const ssize_t got = ::recv(socket, sink, sizeof sink, MSG_DONTWAIT);
            if (got <= 0 || (dropped += got) > kMostBytes)
                break;
        }
    }
    return ::close(socket);
}

int Worker::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    auto* w = static_cast<Worker*>(self);
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const char* direction = type == CURLINFO_HEADER_OUT ? "> " : type == CURLINFO_HEADER_IN ? "< " : "* ";
    const QString secret = w->S->options.password;
    for (const QByteArray& line : QByteArray(data, qsizetype(size)).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            qCDebug(lcFtp).noquote() << direction + LoggedCommand(text, secret);
    }
    return 0;
}

}  // namespace

void RunFtpWorker(std::shared_ptr<FtpSession::Shared> shared)
{
    {
        Worker worker(shared);
        worker.Loop();
    }
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->ended.notify_all();
}
