// The FTP session against real servers on 127.0.0.1: pyftpdlib (MLSD, TLS on request or
// required, and a hostile port) and vsftpd (LIST only), both plain and with TLS, passive
// and active. Blocking commands run off the user-interface thread, as they must.

#include "FtpTestServer.h"
#include "remote/ftp/FtpListing.h"
#include "remote/ftp/FtpSession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <future>
#include <random>

using namespace std::chrono_literals;

namespace {

// Runs `body` on a thread of its own and waits for it: blocking commands are refused on
// the user-interface thread, which runs the tests.
void OffUiThread(const std::function<void()>& body)
{
    std::thread thread(body);
    thread.join();
}

// A clock the test moves; shared, since the session's worker may outlive the test's frame.
struct TestClock {
    std::shared_ptr<std::atomic<qint64>> now = std::make_shared<std::atomic<qint64>>(1000000);
    FtpSession::Clock Function() const
    {
        auto value = now;
        return [value] { return value->load(); };
    }
    void Advance(qint64 ms) { *now += ms; }
};

QByteArray AllByteValues(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 random(75);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i < 256 ? i : random());
    bytes.replace(1000, 4, "\r\n\n\r");
    return bytes;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString UniqueName(const QString& prefix)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2-%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(counter++);
}

// Some of a download has arrived: its progress, reported to the session's thread, shows
// bytes moved. Where the download's temporary file is, nobody can look: it may have no name
// until it is complete.
bool PartialDownloadArrived(QSignalSpy& progress)
{
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        for (const QList<QVariant>& report : progress)
            if (report[1].toLongLong() > 0)
                return true;
        progress.wait(100);
    }
    return false;
}

QStringList OtherFiles(const QString& folder, const QString& keep)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(keep);
    return files;
}

bool ActiveTlsWorks() { return curl_version_info(CURLVERSION_NOW)->version_num >= 0x080000; }

struct Param {
    const char* server;
    bool tls;
    bool passive;
};

std::string ParamText(const Param& p)
{
    return std::string(p.server) + (p.tls ? "_tls" : "_plain") + (p.passive ? "_passive" : "_active");
}
std::string ParamName(const ::testing::TestParamInfo<Param>& info) { return ParamText(info.param); }
void PrintTo(const Param& p, std::ostream* os) { *os << ParamText(p); }

class FtpSessionServers : public ::testing::TestWithParam<Param> {};

// Every operation once, on each server, plain and with TLS, passive and active; a file
// named with the characters URLs treat specially makes the 5 MiB round trip.
TEST_P(FtpSessionServers, EveryOperation)
{
    const Param p = GetParam();
    FTP_TEST_SERVER(server, QString::fromLatin1(p.server));
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QByteArray payload = AllByteValues(5 * 1024 * 1024);
    const QString source = local.filePath(QStringLiteral("source.bin"));
    const QString target = local.filePath(QStringLiteral("target.bin"));
    ASSERT_TRUE(WriteFile(source, payload));
    ASSERT_TRUE(WriteFile(target, "the old content"));

    FtpSession session(server->Options(p.tls, p.passive));
    OffUiThread([&] {
        FtpResult r = session.Run(FtpCommand::Login());
        if (p.tls && !p.passive && !ActiveTlsWorks()) {
            // libcurl before 8.0 sets up no TLS on a data connection the server opens.
            EXPECT_EQ(r.error.kind, FtpErrorKind::Tls);
            EXPECT_FALSE(session.IsConnected());
            return;
        }
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        EXPECT_TRUE(session.IsConnected());
        EXPECT_TRUE(session.Run(FtpCommand::ChangeFolder(server->home)).ok());

        const QString folder = UniqueName(QStringLiteral("ops"));
        const QString expectedFolder = QDir::cleanPath(server->home + QLatin1Char('/') + folder);
        ASSERT_TRUE(session.Run(FtpCommand::MakeFolder(folder)).ok());
        r = session.Run(FtpCommand::ChangeFolder(folder));
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        EXPECT_EQ(r.folder, expectedFolder);
        r = session.Run(FtpCommand::CurrentFolder());
        EXPECT_EQ(r.folder, expectedFolder);
        EXPECT_EQ(session.Folder(), expectedFolder);

        // A pipe is no file to send: refused at once instead of waiting for a writer.
        const QString pipe = local.filePath(QStringLiteral("pipe"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        r = session.Run(FtpCommand::Store(pipe, QStringLiteral("pipe")));
        EXPECT_EQ(r.error.kind, FtpErrorKind::LocalFile) << r.error.text.toStdString();

        const QString name = QStringLiteral("a#b%c ?");
        r = session.Run(FtpCommand::Store(source, name));
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        r = session.Run(FtpCommand::Size(name));
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        EXPECT_EQ(r.size, payload.size());

        r = session.Run(FtpCommand::List());
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        bool listed = false;
        for (const QString& line : r.lines) {
            TftpInfo entry;
            if (ParseListLine(line, entry) && entry.name == name) {
                listed = true;
                EXPECT_EQ(entry.size, payload.size()) << line.toStdString();
                EXPECT_FALSE(entry.isdir);
            }
        }
        EXPECT_TRUE(listed) << r.lines.join(QLatin1Char('\n')).toStdString();
        // Which command listed it: the facts of MLSD, or the columns of LIST.
        EXPECT_EQ(!r.lines.isEmpty() && r.lines.first().contains(QStringLiteral("type=")), server->machineListing);

        r = session.Run(FtpCommand::Retrieve(name, target));
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        EXPECT_TRUE(ReadFile(target) == payload) << "the round trip changed bytes";
        EXPECT_EQ(OtherFiles(local.path(), QStringLiteral("target.bin")), QStringList({"source.bin"}));

        const QString renamed = QStringLiteral("Zażółć gęślą.bin");
        ASSERT_TRUE(session.Run(FtpCommand::Rename(name, renamed)).ok());
        EXPECT_TRUE(session.Run(FtpCommand::Size(name)).missing());
        EXPECT_EQ(session.Run(FtpCommand::Size(renamed)).size, payload.size());
        EXPECT_TRUE(session.Run(FtpCommand::Noop()).ok());
        ASSERT_TRUE(session.Run(FtpCommand::DeleteFile(renamed)).ok());
        EXPECT_TRUE(session.Run(FtpCommand::Size(renamed)).missing());

        r = session.Run(FtpCommand::ChangeFolder(QStringLiteral("..")));
        EXPECT_EQ(r.folder, server->home);
        ASSERT_TRUE(session.Run(FtpCommand::RemoveFolder(folder)).ok());
        r = session.Run(FtpCommand::List());
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r.lines.join(QLatin1Char('\n')).contains(folder));

        EXPECT_TRUE(session.Run(FtpCommand::Quit()).ok());
        EXPECT_FALSE(session.IsConnected());
        EXPECT_EQ(session.Run(FtpCommand::Noop()).error.kind, FtpErrorKind::NotConnected);
    });
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpSessionServers,
                         ::testing::Values(Param{"pyftpdlib", false, true}, Param{"pyftpdlib", false, false},
                                           Param{"pyftpdlib", true, true}, Param{"pyftpdlib", true, false},
                                           Param{"vsftpd", false, true}, Param{"vsftpd", false, false},
                                           Param{"vsftpd", true, true}, Param{"vsftpd", true, false}),
                         ParamName);

// Refusals of the server (550) on both servers: nothing changes here or there.
// The replies do not depend on the connection's kind: plain and passive is enough.
TEST(FtpSessionReplies, MissingEntriesAreReportedAndChangeNothing)
{
    for (const char* name : {"pyftpdlib", "vsftpd"}) {
        SCOPED_TRACE(name);
        FTP_TEST_SERVER(server, QString::fromLatin1(name));
        QTemporaryDir local;
        const QString target = local.filePath(QStringLiteral("keep.txt"));
        ASSERT_TRUE(WriteFile(target, "the old content"));
        FtpSession session(server->Options(false, true));
        OffUiThread([&] {
            ASSERT_TRUE(session.Run(FtpCommand::Login()).ok());
            ASSERT_TRUE(session.Run(FtpCommand::ChangeFolder(server->home)).ok());
            const QString missing = UniqueName(QStringLiteral("missing"));
            FtpResult r = session.Run(FtpCommand::Size(missing));
            EXPECT_TRUE(r.missing()) << r.error.text.toStdString();
            EXPECT_FALSE(r.error.text.isEmpty());
            r = session.Run(FtpCommand::Retrieve(missing, target));
            EXPECT_TRUE(r.missing()) << r.error.text.toStdString();
            EXPECT_EQ(ReadFile(target), QByteArray("the old content"));
            EXPECT_EQ(OtherFiles(local.path(), QStringLiteral("keep.txt")), QStringList());
            for (const FtpCommand& command : {FtpCommand::DeleteFile(missing), FtpCommand::RemoveFolder(missing), FtpCommand::ChangeFolder(missing),
                                              FtpCommand::Rename(missing, QStringLiteral("x"))}) {
                r = session.Run(command);
                EXPECT_EQ(r.error.kind, FtpErrorKind::ServerReply);
                EXPECT_EQ(r.error.replyCode, 550) << r.error.text.toStdString();
            }
            EXPECT_EQ(session.Folder(), server->home);
            EXPECT_TRUE(session.IsConnected());
            EXPECT_TRUE(session.Run(FtpCommand::Noop()).ok());
        });
    }
}

// The results of Start come as signals on the session's thread, in order, with progress.
TEST(FtpSessionSignals, QueuedCommandsReportInOrder)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir local;
    const QString source = local.filePath(QStringLiteral("up.bin"));
    ASSERT_TRUE(WriteFile(source, AllByteValues(1024 * 1024)));
    const QString name = UniqueName(QStringLiteral("signals"));
    FtpSession session(server->Options(false, true));
    QSignalSpy finished(&session, &FtpSession::Finished);
    QSignalSpy progress(&session, &FtpSession::Progress);
    const quint64 login = session.Start(FtpCommand::Login());
    const quint64 store = session.Start(FtpCommand::Store(source, name));
    const quint64 remove = session.Start(FtpCommand::DeleteFile(name));
    EXPECT_TRUE(session.IsBusy());
    while (finished.size() < 3)
        ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(finished.size(), 3);
    EXPECT_EQ(finished[0][0].toULongLong(), login);
    EXPECT_EQ(finished[1][0].toULongLong(), store);
    EXPECT_EQ(finished[2][0].toULongLong(), remove);
    for (const QList<QVariant>& signal : finished)
        EXPECT_TRUE(signal[1].value<FtpResult>().ok()) << signal[1].value<FtpResult>().error.text.toStdString();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress[0][0].toULongLong(), store);
    EXPECT_EQ(progress[0][2].toLongLong(), 1024 * 1024);
    EXPECT_FALSE(session.IsBusy());
}

TEST(FtpSessionRules, BlockingCallsAreRefusedOnTheUserInterfaceThread)
{
    FtpOptions options;
    options.host = QStringLiteral("127.0.0.1");
    FtpSession session(options);
    EXPECT_EQ(session.Run(FtpCommand::Login()).error.kind, FtpErrorKind::WrongThread);
    OffUiThread([&] { EXPECT_EQ(session.Run(FtpCommand::List()).error.kind, FtpErrorKind::NotConnected); });
}

// Names that could leave the folder or split a command never reach the server.
TEST(FtpSessionRules, UnsafeNamesAreRefusedBeforeSending)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("t"));
    FtpSession session(server->Options(false, true));
    OffUiThread([&] {
        ASSERT_TRUE(session.Run(FtpCommand::Login()).ok());
        const QString folder = UniqueName(QStringLiteral("unsafe"));
        ASSERT_TRUE(session.Run(FtpCommand::MakeFolder(folder)).ok());
        const FtpCommand refused[] = {
            FtpCommand::Retrieve(QStringLiteral("../x"), target),
            FtpCommand::DeleteFile(QStringLiteral("a/b")),
            FtpCommand::MakeFolder(QStringLiteral("x\r\nRMD ") + folder),
            FtpCommand::RemoveFolder(QStringLiteral("..")),
            FtpCommand::Rename(QStringLiteral("ok"), QStringLiteral("..\\x")),
            FtpCommand::Size(QString()),
            FtpCommand::Store(target, QStringLiteral("/etc/x")),
            FtpCommand::ChangeFolder(QStringLiteral("a\nRMD ") + folder),
        };
        for (const FtpCommand& command : refused)
            EXPECT_EQ(session.Run(command).error.kind, FtpErrorKind::UnsafeName) << command.first.toStdString();
        EXPECT_TRUE(QDir(server->root).exists(folder)) << "a command slipped through";
        EXPECT_TRUE(session.Run(FtpCommand::RemoveFolder(folder)).ok());
    });
}

FtpOptions Hostile(const FtpTestServer& server, const char* user)
{
    FtpOptions options = server.Options(false, true);
    options.port = server.hostilePort;
    options.user = QString::fromLatin1(user);
    return options;
}

struct HostileListing {
    const char* user;
    QStringList names;  // what the parser keeps, in the server's order
};

// Listings full of traps come back byte for byte; the parser keeps only the usable entries.
TEST(FtpSessionHostile, ListingsArriveAsSentAndOnlyUsableEntriesParse)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    const HostileListing listings[] = {
        {"mlsd", {"big.iso", "two  blanks", "docs", "a;b=c"}},
        {"list", {"two  blanks", "latest", "big.iso", "ok.txt"}},
        {"dos", {"My Folder", "report.txt", "big.iso"}},
    };
    for (const HostileListing& listing : listings) {
        QByteArray served = ReadFile(QStringLiteral(TALDRIX_HOSTILE_LISTINGS "/") + QString::fromLatin1(listing.user) + QStringLiteral(".txt"));
        served.replace("\r\n", "\n");
        served.chop(1);
        const QStringList expectedLines = QString::fromUtf8(served).split(QLatin1Char('\n'));
        FtpSession session(Hostile(*server, listing.user));
        OffUiThread([&] {
            ASSERT_TRUE(session.Run(FtpCommand::Login()).ok());
            const FtpResult r = session.Run(FtpCommand::List());
            ASSERT_TRUE(r.ok()) << listing.user << ": " << r.error.text.toStdString();
            EXPECT_EQ(r.lines, expectedLines) << listing.user;
            QStringList names;
            for (const QString& line : r.lines) {
                TftpInfo entry;
                if (ParseListLine(line, entry)) {
                    names << entry.name;
                    if (entry.name == QLatin1String("big.iso"))
                        EXPECT_EQ(entry.size, 3221225472LL) << listing.user;
                }
            }
            EXPECT_EQ(names, listing.names) << listing.user;
        });
    }
}

TEST(FtpSessionHostile, RefusedLoginKeepsTheServersTextButNoPassword)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    FtpSession locked(Hostile(*server, "locked"));
    FtpSession echo(Hostile(*server, "echo"));
    OffUiThread([&] {
        FtpResult r = locked.Run(FtpCommand::Login());
        EXPECT_EQ(r.error.kind, FtpErrorKind::LoginDenied);
        EXPECT_EQ(r.error.replyCode, 530);
        EXPECT_EQ(r.error.text, QStringLiteral("Serwer nie przyjął nazwy użytkownika lub hasła. Odpowiedź serwera: "
                                               "Login incorrect: konto zablokowane do jutra."));
        EXPECT_FALSE(locked.IsConnected());

        r = echo.Run(FtpCommand::Login());
        EXPECT_EQ(r.error.kind, FtpErrorKind::LoginDenied);
        EXPECT_TRUE(r.error.text.contains(QStringLiteral("wrong password ****"))) << r.error.text.toStdString();
        EXPECT_FALSE(r.error.text.contains(server->password));
    });
}

// Retrieve from the hostile server: 64 KiB arrive, then the server misbehaves. The old
// local file is kept in every case and no temporary file is left behind.
class FtpSessionBrokenDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        FTP_TEST_SERVER(loaded, QStringLiteral("pyftpdlib"));
        server = loaded;
        ASSERT_TRUE(local.isValid());
        target = local.filePath(QStringLiteral("payload.bin"));
        ASSERT_TRUE(WriteFile(target, "the old content"));
    }
    void ExpectOldFileKept()
    {
        EXPECT_EQ(ReadFile(target), QByteArray("the old content"));
        EXPECT_EQ(OtherFiles(local.path(), QStringLiteral("payload.bin")), QStringList());
    }
    std::optional<FtpTestServer> server;
    QTemporaryDir local;
    QString target;
};

TEST_F(FtpSessionBrokenDownload, DroppedDataConnection)
{
    FtpSession session(Hostile(*server, "drop"));
    OffUiThread([&] {
        ASSERT_TRUE(session.Run(FtpCommand::Login()).ok());
        const FtpResult r = session.Run(FtpCommand::Retrieve(QStringLiteral("payload.bin"), target));
        EXPECT_EQ(r.error.kind, FtpErrorKind::ConnectionLost) << r.error.text.toStdString();
    });
    ExpectOldFileKept();
}

TEST_F(FtpSessionBrokenDownload, ServerKilledMidTransfer)
{
    FtpSession session(Hostile(*server, "die"));
    OffUiThread([&] {
        ASSERT_TRUE(session.Run(FtpCommand::Login()).ok());
        const FtpResult r = session.Run(FtpCommand::Retrieve(QStringLiteral("payload.bin"), target));
        EXPECT_EQ(r.error.kind, FtpErrorKind::ConnectionLost) << r.error.text.toStdString();
        EXPECT_FALSE(session.IsConnected());
    });
    ExpectOldFileKept();
}

TEST_F(FtpSessionBrokenDownload, StalledTransferTimesOut)
{
    TestClock clock;
    FtpSession session(Hostile(*server, "stall"), nullptr, clock.Function());
    QSignalSpy progress(&session, &FtpSession::Progress);
    OffUiThread([&] { ASSERT_TRUE(session.Run(FtpCommand::Login()).ok()); });
    auto result = std::async(std::launch::async, [&] { return session.Run(FtpCommand::Retrieve(QStringLiteral("payload.bin"), target)); });
    if (!PartialDownloadArrived(progress)) {
        session.Cancel();
        FAIL() << "no data arrived";
    }
    // Nothing more comes; a minute passes on the session's clock, again until it gives up.
    while (result.wait_for(50ms) != std::future_status::ready)
        clock.Advance(61000);
    const FtpResult r = result.get();
    EXPECT_EQ(r.error.kind, FtpErrorKind::TimedOut) << r.error.text.toStdString();
    EXPECT_FALSE(session.IsConnected());
    ExpectOldFileKept();
}

TEST_F(FtpSessionBrokenDownload, CancelFromAnotherThreadEndsItAtOnce)
{
    FtpSession session(Hostile(*server, "stall"));
    QSignalSpy progress(&session, &FtpSession::Progress);
    OffUiThread([&] { ASSERT_TRUE(session.Run(FtpCommand::Login()).ok()); });
    auto result = std::async(std::launch::async, [&] { return session.Run(FtpCommand::Retrieve(QStringLiteral("payload.bin"), target)); });
    if (!PartialDownloadArrived(progress)) {
        session.Cancel();
        FAIL() << "no data arrived";
    }
    EXPECT_TRUE(session.IsBusy());
    // A keep-alive meanwhile sends nothing and says so.
    OffUiThread([&] { EXPECT_EQ(session.Run(FtpCommand::Noop()).error.kind, FtpErrorKind::Busy); });
    std::thread([&] { session.Cancel(); }).join();
    ASSERT_EQ(result.wait_for(100ms), std::future_status::ready);
    EXPECT_EQ(result.get().error.kind, FtpErrorKind::Cancelled);
    ExpectOldFileKept();
    EXPECT_TRUE(session.IsConnected());
}

// Uploads over an existing file on the hostile port's writable folder: a server that resets
// the data connection after 64 KiB, and one that refuses renames. What the server holds
// afterwards is either the old file or the new one, never part of it, and no upload's
// temporary file is left beside it.
TEST(SafeUploadLoopback, ServersFileIsOldOrNewNeverPartial)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    struct Case {
        const char* user;
        bool stored;
        bool notice;
    };
    const Case cases[] = {{"cutstor", false, false}, {"norename", true, true}};
    const QString uploads = QDir::cleanPath(server->root + QStringLiteral("/../uploads"));
    QTemporaryDir local;
    const QByteArray payload = AllByteValues(1024 * 1024);
    const QByteArray old(5000, 'o');
    const QString source = local.filePath(QStringLiteral("new.bin"));
    ASSERT_TRUE(WriteFile(source, payload));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const QString name = UniqueName(QStringLiteral("page")) + QStringLiteral(".html");
        ASSERT_TRUE(WriteFile(uploads + QLatin1Char('/') + name, old));
        FtpSession session(Hostile(*server, c.user));
        OffUiThread([&] {
            ASSERT_TRUE(session.Run(FtpCommand::Login()).ok());
            const FtpResult r = session.Run(FtpCommand::Store(source, name));
            EXPECT_EQ(r.ok(), c.stored) << r.error.text.toStdString();
            EXPECT_EQ(!r.notice.isEmpty(), c.notice) << r.notice.toStdString();
            if (!c.stored) {
                EXPECT_TRUE(r.error.text.contains(QStringLiteral("bez zmian"))) << r.error.text.toStdString();
            }
        });
        EXPECT_TRUE(ReadFile(uploads + QLatin1Char('/') + name) == (c.stored ? payload : old));
        QStringList others = QDir(uploads).entryList(QDir::Files | QDir::Hidden);
        others = others.filter(name);
        EXPECT_EQ(others, QStringList{name});
    }
}

// A server that accepts the connection but never greets: the stall time ends the login.
TEST(FtpSessionTimeouts, SilentServerTimesOutTheLogin)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FtpOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = silent.serverPort();
    options.user = QStringLiteral("u");
    options.password = QStringLiteral("p");
    TestClock clock;
    FtpSession session(options, nullptr, clock.Function());
    auto result = std::async(std::launch::async, [&] { return session.Run(FtpCommand::Login()); });
    ASSERT_TRUE(silent.waitForNewConnection(20000));
    while (result.wait_for(50ms) != std::future_status::ready)
        clock.Advance(61000);
    EXPECT_EQ(result.get().error.kind, FtpErrorKind::TimedOut);
}

TEST(FtpSessionTls, UnknownCertificateAuthorityIsRefused)
{
    for (const char* name : {"pyftpdlib", "vsftpd"}) {
        FTP_TEST_SERVER(server, QString::fromLatin1(name));
        FtpOptions options = server->Options(true, true);
        options.caFile.clear();  // the system's CAs, which never signed the test CA
        FtpSession session(options);
        OffUiThread([&] {
            const FtpResult r = session.Run(FtpCommand::Login());
            EXPECT_EQ(r.error.kind, FtpErrorKind::Tls) << name << ": " << r.error.text.toStdString();
            EXPECT_FALSE(session.IsConnected());
        });
    }
}

// The strict port refuses USER and PASS in the clear; with TLS the login goes through,
// AUTH TLS first, and no captured log line or error holds the password.
TEST(FtpSessionTls, NoLoginBeforeTlsAndNoPasswordInLogs)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    static QMutex mutex;
    static QStringList captured;
    captured.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("taldrix.ftp.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        QMutexLocker lock(&mutex);
        captured << text;
    });
    QStringList errors;
    FtpOptions strict = server->Options(false, true);
    strict.port = server->tlsPort;
    FtpSession plain(strict);
    strict.tls = true;
    FtpSession secure(strict);
    OffUiThread([&] {
        FtpResult r = plain.Run(FtpCommand::Login());
        EXPECT_EQ(r.error.kind, FtpErrorKind::LoginDenied);
        errors << r.error.text;
        r = secure.Run(FtpCommand::Login());
        ASSERT_TRUE(r.ok()) << r.error.text.toStdString();
        r = secure.Run(FtpCommand::Retrieve(QStringLiteral("no-such-file"), QStringLiteral("/nonexistent-folder/x")));
        errors << r.error.text;
        r = secure.Run(FtpCommand::Size(QStringLiteral("no-such-file")));
        errors << r.error.text;
        secure.Run(FtpCommand::Quit());
    });
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QMutexLocker lock(&mutex);
    const QString log = captured.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("> PASS ****"))) << log.toStdString();
    const qsizetype auth = log.indexOf(QStringLiteral("> AUTH TLS"));
    const qsizetype user = log.indexOf(QStringLiteral("> USER"), auth);
    EXPECT_GE(auth, 0);
    EXPECT_GT(user, auth);
    EXPECT_FALSE(log.contains(server->password));
    for (const QString& error : errors) {
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(server->password)) << error.toStdString();
    }
}

}  // namespace
