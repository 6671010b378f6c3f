/*
 * Runs a small FTP server on the loopback address, in a thread of its own, whose answers a test
 * can steer. The test's calls change or read the shared Script under its mutex, and the server
 * thread consults the same Script when a command arrives. Each control connection gets a Control,
 * where a line goes from Read() through Command(), which logs it and may hold it back, to
 * Handle(), where scripted rules come before the built-in answers. A transfer needs both its
 * command and a data connection, in either order, so Flush() and Receive() are tried at both
 * events.
 */
#include "remote/testing/ScriptedFtpServer.h"

#include <QEventLoop>
#include <functional>
#include <QPointer>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <optional>

// State shared by the test's thread and the server's. The mutex guards the other fields and is not
// recursive, so code that already holds it must not lock it again.
struct ScriptedFtpServer::Script {
    mutable QMutex mutex;
    QByteArray user = "tester";
    QByteArray password = "secret";
    QByteArray refusal = "530 Login incorrect.";
    // Keys are full paths in the form Normalize() returns. The root exists from the start, with an
    // empty listing.
    QMap<QByteArray, QList<QByteArray>> folders{{"/", {}}};
    QMap<QByteArray, QList<QByteArray>> machine;
    bool machineListing = false;
    QByteArray content = "content\n";
    struct Rule {
        QByteArray verb;
        QByteArray argument;
        QByteArray reply;
        int times;
        int skip;
    };
    QList<Rule> rules;
    // -1 means no stall; 0 stalls before the first byte. cutUpload below uses -1 in the same way.
    int stallBytes = -1;
    struct StoredFile {
        QByteArray content;
        QByteArray modified;
    };
    QMap<QByteArray, StoredFile> files;
    int cutUpload = -1;
    int cutSkip = 0;
    QList<QByteArray> commands;
    QByteArray hold;
    std::function<void()> release;
    int connections = 0;
    int open = 0;
};

namespace {

// Gives the absolute path without empty, "." or ".." parts, the form used as key in the script's
// maps. From "/a/b", the path "../c" drops "b" and adds "c", giving "/a/c"; an absolute path
// ignores cwd.
QByteArray Normalize(const QByteArray& cwd, const QByteArray& path)
{
    QList<QByteArray> parts;
    if (!path.startsWith('/'))
        parts = cwd.split('/');
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // Splitting "/" or "/a" leaves empty parts, which must not count as a level. Going up
            // from the root leaves nothing, and the result is "/" again.
            while (!parts.isEmpty() && parts.last().isEmpty())
                parts.removeLast();
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    QByteArray joined;
    for (const QByteArray& part : parts)
        if (!part.isEmpty())
            joined += '/' + part;
    return joined.isEmpty() ? QByteArray("/") : joined;
}

// One control connection and its data connections.
class Control : public QObject {
public:
    // Takes over the socket as its child. When the client disconnects, the Control deletes itself,
    // and the socket goes with it.
    Control(QTcpSocket* socket, std::shared_ptr<ScriptedFtpServer::Script> script) : FSocket(socket), S(std::move(script))
    {
        FSocket->setParent(this);
        connect(FSocket, &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(FSocket, &QTcpSocket::disconnected, this, [this] {
            {
                QMutexLocker lock(&S->mutex);
                --S->open;
            }
            deleteLater();
        });
        Reply("220 Scripted test server ready.");
    }

private:
    void Reply(const QByteArray& line) { FSocket->write(line + "\r\n"); }

    // Looks for the first rule that fits and is due; an empty rule argument fits any argument.
    // With skip 1 and times 2, the first fitting command passes the rule by, the next two get its
    // reply, and the rule is gone. Needs the mutex held, since it changes the rules.
    std::optional<QByteArray> Scripted(const QByteArray& verb, const QByteArray& argument)
    {
        for (qsizetype i = 0; i < S->rules.size(); ++i) {
            auto& rule = S->rules[i];
            if (rule.verb == verb && (rule.argument.isEmpty() || rule.argument == argument)) {
                if (rule.skip > 0) {
                    --rule.skip;
                    // A rule still skipping does not end the search: a later rule may answer the
                    // same command.
                    continue;
                }
                // Copied before removeAt(), which destroys the rule that the reference points to.
                const QByteArray reply = rule.reply;
                if (--rule.times <= 0)
                    S->rules.removeAt(i);
                return reply;
            }
        }
        return std::nullopt;
    }

    void Read()
    {
        // One readyRead can bring several commands, or only part of one; an unfinished line stays
        // in the socket until the rest arrives.
        while (FSocket->canReadLine()) {
            QByteArray line = FSocket->readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            const qsizetype blank = line.indexOf(' ');
            // Verbs are made upper case here, so rules, Hold() and Count() must name them in upper
            // case. Only the first blank splits, so "CWD a b" keeps the argument "a b".
            const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
            const QByteArray argument = blank < 0 ? QByteArray() : line.mid(blank + 1);
            Command(verb, argument);
        }
    }

    void Command(const QByteArray& verb, const QByteArray& argument)
    {
        QMutexLocker lock(&S->mutex);
        // Logged before the hold, so a test can see that a held command has arrived.
        S->commands << (argument.isEmpty() ? verb : verb + ' ' + argument);
        if (!S->hold.isEmpty() && verb == S->hold) {
            // A hold catches one command only; the next one with the same verb runs normally.
            S->hold.clear();
            QPointer<Control> self(this);
            S->release = [self, verb, argument] {
                // Release() is called from the test's thread, but the sockets belong to the
                // server's, so the work is posted there. It takes the mutex again because Handle()
                // expects it held, and it does not log the command twice.
                QMetaObject::invokeMethod(self.data(), [self, verb, argument] {
                    if (!self)
                        return;
                    QMutexLocker again(&self->S->mutex);
                    self->Handle(verb, argument);
                });
            };
            return;
        }
        Handle(verb, argument);
    }

    // Called with the script's mutex held.
    void Handle(const QByteArray& verb, const QByteArray& argument)
    {
        // Rules come even before the login check. A scripted reply replaces the whole command: a
        // CWD answered "250" by a rule leaves FCwd as it was.
        if (const std::optional<QByteArray> reply = Scripted(verb, argument)) {
            Reply(*reply);
            if (reply->startsWith("421"))
                FSocket->disconnectFromHost();
            return;
        }
        if (verb == "USER") {
            FUser = argument;
            Reply("331 Password please.");
        } else if (verb == "PASS") {
            FLoggedIn = FUser == S->user && argument == S->password;
            Reply(FLoggedIn ? QByteArray("230 Logged in.") : S->refusal);
        } else if (verb == "QUIT") {
            Reply("221 Goodbye.");
            FSocket->disconnectFromHost();
        } else if (!FLoggedIn) {
            Reply("530 Please log in first.");
        } else if (verb == "PWD") {
            Reply("257 \"" + FCwd + "\" is the current folder.");
        } else if (verb == "CWD") {
            const QByteArray target = Normalize(FCwd, argument);
            if (S->folders.contains(target)) {
                FCwd = target;
                Reply("250 Folder changed.");
            } else {
                Reply("550 No such folder.");
            }
        } else if (verb == "CDUP") {
            // Unlike CWD, this does not look the target up in the folders.
            FCwd = Normalize(FCwd, "..");
            Reply("250 Folder changed.");
        } else if (verb == "FEAT") {
            Reply("211-Features:");
            Reply(" UTF8");
            // Goes with the MLSD branch below, which answers 502 unless machine listings are
            // offered.
            if (S->machineListing)
                Reply(" MLST type*;size*;modify*;unique*;");
            Reply("211 End");
        } else if (verb == "TYPE" || verb == "OPTS" || verb == "MODE" || verb == "STRU") {
            Reply("200 OK.");
        } else if (verb == "NOOP") {
            Reply("200 Still here.");
        } else if (verb == "SYST") {
            Reply("215 UNIX Type: L8");
        } else if (verb == "EPSV" || verb == "PASV") {
            OpenData(verb == "EPSV");
        } else if (verb == "STOR") {
            // Resolved now, so a folder change during the upload does not move the file.
            FUploadPath = Normalize(FCwd, argument);
            FUpload.clear();
            FCut = -1;
            // cutSkip counts down only while a cut is armed. After CutUpload(10, 1) the first STOR
            // finds 1 and passes, the second finds 0 and is cut at 10 bytes, and the third is
            // whole again because cutUpload is back at -1.
            if (S->cutUpload >= 0 && S->cutSkip-- <= 0) {
                FCut = S->cutUpload;
                S->cutUpload = -1;
            }
            FReceiving = true;
            Reply("150 Send the file.");
            Receive();
        } else if (verb == "RETR") {
            // A stored file gives its own bytes; any other name the common content.
            const auto found = S->files.constFind(Normalize(FCwd, argument));
            // Clears what an earlier listing may have left, since only listings stall.
            FStall = -1;
            FPending = found == S->files.constEnd() ? S->content : found->content;
            FSending = true;
            Reply("150 Here comes the file.");
            Flush();
        } else if (verb == "SIZE" || verb == "MDTM") {
            // Knows stored files only, whereas RETR also answers for other names.
            const auto found = S->files.constFind(Normalize(FCwd, argument));
            if (found == S->files.constEnd())
                Reply("550 No such file.");
            else
                Reply("213 " + (verb == "SIZE" ? QByteArray::number(found->content.size()) : found->modified));
        } else if (verb == "DELE") {
            // Names only listed (not stored) are taken as deleted too.
            S->files.remove(Normalize(FCwd, argument));
            Reply("250 Deleted.");
        } else if (verb == "RMD" || verb == "MKD") {
            // Changes nothing in the script: a folder made with MKD is still refused by CWD until
            // AddFolder() names it.
            Reply("250 Done.");
        } else if (verb == "RNFR") {
            FRenameFrom = Normalize(FCwd, argument);
            Reply(S->files.contains(FRenameFrom) ? "350 Ready for the new name." : "550 No such file.");
        } else if (verb == "RNTO") {
            // Checked again here, so RNTO after a refused RNFR gets 503. An existing file under
            // the new name is replaced.
            if (!S->files.contains(FRenameFrom)) {
                Reply("503 RNFR first.");
                return;
            }
            S->files.insert(Normalize(FCwd, argument), S->files.take(FRenameFrom));
            FRenameFrom.clear();
            Reply("250 Renamed.");
        } else if (verb == "LIST" || verb == "NLST" || (verb == "MLSD" && S->machineListing)) {
            QByteArray data;
            // The listing is that of the current folder; an argument is ignored, and NLST sends
            // the same lines as LIST.
            for (const QByteArray& entry : verb == "MLSD" ? S->machine.value(FCwd) : S->folders.value(FCwd))
                data += entry + "\r\n";
            FStall = S->stallBytes;
            // The stall serves one listing; the copy in FStall carries it to Flush().
            S->stallBytes = -1;
            FPending = data;
            FSending = true;
            Reply("150 Here comes the listing.");
            Flush();
        } else {
            Reply("502 Not implemented.");
        }
    }

    // Opens a fresh listener on a port chosen by the system and tells the client its number. The
    // previous listener goes, and so does a data connection that no transfer has taken over.
    void OpenData(bool extended)
    {
        delete FListener;
        delete FData;
        FData = nullptr;
        FListener = new QTcpServer(this);
        FListener->listen(QHostAddress::LocalHost);
        connect(FListener, &QTcpServer::newConnection, this, [this] {
            FData = FListener->nextPendingConnection();
            // The socket starts as the listener's child; without this the next EPSV or PASV would
            // delete it along with the listener, even during a transfer.
            FData->setParent(this);
            Flush();
            Receive();
        });
        const int port = FListener->serverPort();
        // The older reply gives the port as two bytes: 50000 becomes 195,80, since 195 * 256 + 80
        // = 50000.
        if (extended)
            Reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)");
        else
            Reply("227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port / 256) + ',' + QByteArray::number(port % 256) + ")");
    }

    // Sends FPending once both the command and the data connection are there; the earlier of the
    // two calls returns without effect. It runs both with and without the mutex held, so it must
    // neither lock it nor touch the script.
    void Flush()
    {
        if (!FSending || !FData)
            return;
        FSending = false;
        if (FStall >= 0) {
            // Part of the listing, then silence with both connections open.
            FData->write(FPending.left(FStall));
            return;
        }
        QTcpSocket* data = FData;
        // From here the lambda owns the socket, so a new OpenData() cannot delete it in
        // mid-transfer.
        FData = nullptr;
        data->write(FPending);
        // Connected before the close: with an empty body nothing is left to write, and the signal
        // can come from within disconnectFromHost(). The 226 waits for it, so it follows the end
        // of the data.
        connect(data, &QTcpSocket::disconnected, this, [this, data] {
            data->deleteLater();
            Reply("226 Transfer complete.");
        });
        data->disconnectFromHost();
    }

    // An upload: the data connection's bytes, until the client closes it, into the file
    // (or until the cut, when one was asked for).
    void Receive()
    {
        if (!FReceiving || !FData)
            return;
        FReceiving = false;
        QTcpSocket* data = FData;
        FData = nullptr;
        auto take = [this, data] {
            FUpload += data->readAll();
            // Data comes in chunks, so the file stored at a cut can be longer than FCut.
            if (FCut >= 0 && FUpload.size() >= FCut) {
                FCut = -1;
                // Keeps the signal that abort() raises from reaching the handler below, which
                // would store the file again and reply 226.
                data->disconnect(this);
                data->abort();
                data->deleteLater();
                QMutexLocker lock(&S->mutex);
                S->files.insert(FUploadPath, {FUpload, "20260101000000"});
                Reply("426 Connection reset; transfer aborted.");
            }
        };
        connect(data, &QTcpSocket::readyRead, this, take);
        connect(data, &QTcpSocket::disconnected, this, [this, data, take] {
            take();
            data->deleteLater();
            QMutexLocker lock(&S->mutex);
            S->files.insert(FUploadPath, {FUpload, "20260101000000"});
            Reply("226 Transfer complete.");
        });
        // Bytes that came before readyRead was connected have already had their signal, so they
        // are fetched here.
        take();
    }

    QTcpSocket* FSocket;
    std::shared_ptr<ScriptedFtpServer::Script> S;
    QByteArray FUploadPath;
    QByteArray FUpload;
    QByteArray FRenameFrom;
    bool FReceiving = false;
    int FCut = -1;
    QByteArray FUser;
    bool FLoggedIn = false;
    QByteArray FCwd = "/";
    QTcpServer* FListener = nullptr;
    QTcpSocket* FData = nullptr;
    QByteArray FPending;
    bool FSending = false;
    int FStall = -1;
};

}  // namespace

// Returns only when the listener has its port, so FPort can be used at once. The semaphore is a
// local captured by reference, which is valid because the constructor waits for its release.
ScriptedFtpServer::ScriptedFtpServer() : FScript(std::make_shared<Script>())
{
    FThread = new QThread;
    QSemaphore ready;
    auto script = FScript;
    int* port = &FPort;
    QTcpServer* listener = new QTcpServer;
    // Moved before the thread starts, so that the started handler, and with it listen() and the
    // accepted sockets, run in the server's thread.
    listener->moveToThread(FThread);
    QObject::connect(FThread, &QThread::started, listener, [listener, script, port, &ready] {
        listener->listen(QHostAddress::LocalHost);
        *port = listener->serverPort();
        QObject::connect(listener, &QTcpServer::newConnection, listener, [listener, script] {
            while (QTcpSocket* socket = listener->nextPendingConnection()) {
                {
                    QMutexLocker lock(&script->mutex);
                    ++script->connections;
                    ++script->open;
                }
                (new Control(socket, script))->setParent(listener);
            }
        });
        ready.release();
    });
    QObject::connect(FThread, &QThread::finished, listener, &QObject::deleteLater);
    FThread->start();
    ready.acquire();
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    // The order matters: a QThread must have stopped before it is deleted, and its finished signal
    // is what disposes of the listener.
    FThread->quit();
    FThread->wait();
    delete FThread;
}

void ScriptedFtpServer::SetAccount(const QByteArray& user, const QByteArray& password)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->user = user;
    FScript->password = password;
}

// The reply is sent as given, so it must include its three-digit code.
void ScriptedFtpServer::SetLoginRefusal(const QByteArray& reply)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->refusal = reply;
}

// Replaces both listings of the path. The path is used as the key unchanged, so give it absolute
// and without a trailing slash; parent folders are not added.
void ScriptedFtpServer::AddFolder(const QByteArray& path, const QList<QByteArray>& lines, const QList<QByteArray>& machine)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->folders.insert(path, lines);
    FScript->machine.insert(path, machine);
}

void ScriptedFtpServer::SetMachineListing(bool offered)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->machineListing = offered;
}

void ScriptedFtpServer::SetFileContent(const QByteArray& content)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->content = content;
}

// Rules are tried in the order they were added. A times of 0 or less still answers once, because
// the count is checked after the reply is taken.
void ScriptedFtpServer::Override(const QByteArray& verb, const QByteArray& reply, int times, const QByteArray& argument,
                                 int skip)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->rules << Script::Rule{verb, argument, reply, times, skip};
}

void ScriptedFtpServer::Hold(const QByteArray& verb)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->hold = verb;
}

void ScriptedFtpServer::Release()
{
    std::function<void()> release;
    {
        QMutexLocker lock(&FScript->mutex);
        // Taken out under the lock and called after it, since the held command locks the mutex
        // itself. A second call finds nothing to run, and a call before the command has arrived
        // leaves the hold in place.
        release = std::exchange(FScript->release, {});
    }
    if (release)
        release();
}

void ScriptedFtpServer::StallNextListing(int bytes)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->stallBytes = bytes;
}

void ScriptedFtpServer::SetFile(const QByteArray& path, const QByteArray& content, const QByteArray& modified)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->files.insert(path, {content, modified});
}

// The path is compared as given, without Normalize(). An empty file gives an empty array; only an
// unknown path gives nullopt.
std::optional<QByteArray> ScriptedFtpServer::File(const QByteArray& path) const
{
    QMutexLocker lock(&FScript->mutex);
    const auto found = FScript->files.constFind(path);
    if (found == FScript->files.constEnd())
        return std::nullopt;
    return found->content;
}

QList<QByteArray> ScriptedFtpServer::FilePaths() const
{
    QMutexLocker lock(&FScript->mutex);
    return FScript->files.keys();
}

void ScriptedFtpServer::CutUpload(int bytes, int skip)
{
    QMutexLocker lock(&FScript->mutex);
    FScript->cutUpload = bytes;
    FScript->cutSkip = skip;
}

// Without an argument it counts the verb with or without one; with an argument the whole logged
// line must match. The blank added to the verb keeps "MLS" from counting "MLSD".
int ScriptedFtpServer::Count(const QByteArray& verb, const QByteArray& argument) const
{
    QMutexLocker lock(&FScript->mutex);
    const QByteArray wanted = argument.isEmpty() ? verb : verb + ' ' + argument;
    int count = 0;
    for (const QByteArray& command : FScript->commands)
        if (argument.isEmpty() ? (command == verb || command.startsWith(verb + ' ')) : command == wanted)
            ++count;
    return count;
}

QList<QByteArray> ScriptedFtpServer::Commands() const
{
    QMutexLocker lock(&FScript->mutex);
    return FScript->commands;
}

// Counts control connections accepted since the start; data connections are not included.
int ScriptedFtpServer::Connections() const
{
    QMutexLocker lock(&FScript->mutex);
    return FScript->connections;
}

// Goes down when the server's thread handles the disconnect, so it can lag briefly behind the
// client's close.
int ScriptedFtpServer::OpenConnections() const
{
    QMutexLocker lock(&FScript->mutex);
    return FScript->open;
}
