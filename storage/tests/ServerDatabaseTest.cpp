// What only a live server shows: refused logins, dead ports, a restart under an open
// connection, the engines' session settings, TLS with certificate checking, the packet
// limit of MariaDB, and Firebird files that are no database or that another process holds.

#include "EngineFixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

namespace {

// A loopback port that nothing listens on: bound once by us and let go.
int ClosedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The message a connect raises, empty when it connected.
QString ConnectError(const TLumDatabasesConnection& p)
{
    try {
        TLumDatabase db(p);
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QString();
}

}  // namespace

class ServerCase : public EngineTest {};

TEST_P(ServerCase, WrongPasswordAndClosedPortRaiseClearErrors)
{
    const QString protocol = ProtocolOf(GetParam());
    const QString wrong = server.password + u"x"_qs;
    // Firebird names a database by its file: the test's own copy, which the right password opens.
    const QString target = GetParam() == TestEngine::FirebirdServer ? path : server.database;
    const QString refused =
        ConnectError(TLumDatabasesConnection(protocol, server.host, server.port, server.login, wrong, target));
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_TRUE(refused.contains(u"denied"_qs, Qt::CaseInsensitive) ||
                refused.contains(u"authentication failed"_qs, Qt::CaseInsensitive) ||
                refused.contains(u"user name and password are not defined"_qs, Qt::CaseInsensitive))
        << refused.toStdString();
    // The message names the account, never a password.
    EXPECT_FALSE(refused.contains(wrong));
    EXPECT_FALSE(refused.contains(server.password));

    // A dead port answers at once; the connect time-out (15 s) bounds it in any case.
    QElapsedTimer clock;
    clock.start();
    const QString closed = ConnectError(
        TLumDatabasesConnection(protocol, server.host, ClosedPort(), server.login, server.password, target));
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_FALSE(closed.isEmpty());
    // The client library's own words (translated under a Polish locale) with the address.
    EXPECT_TRUE(closed.contains(u"127.0.0.1"_qs)) << closed.toStdString();
    EXPECT_FALSE(closed.contains(server.password));

    // An unknown database is refused as well, and no statement log ever shows the password.
    EXPECT_FALSE(ConnectError(TLumDatabasesConnection(protocol, server.host, server.port, server.login,
                                                      server.password, u"taldrix_brak"_qs))
                     .isEmpty());
    for (const QString& line : LogTexts())
        EXPECT_FALSE(line.contains(server.password)) << line.toStdString();
}

TEST_P(ServerCase, SessionSettingsOfTheEngine)
{
    if (GetParam() == TestEngine::MariaDB) {
        // Four-byte characters need utf8mb4 on the wire, not the three-byte utf8.
        EXPECT_EQ(db->GetValue(u"SELECT @@character_set_client"_qs, QString()), u"utf8mb4"_qs);
        EXPECT_EQ(db->GetValue(u"SELECT @@character_set_results"_qs, QString()), u"utf8mb4"_qs);
        EXPECT_EQ(db->MySQL_MAX_ALLOWED_PACKET(), 4194304);
        // A client never changes the server for every other client.
        auto fresh = Reopen();
        EXPECT_EQ(fresh->GetValue(u"SELECT @@GLOBAL.binlog_format"_qs, QString()),
                  admin->GetValue(u"SELECT @@GLOBAL.binlog_format"_qs, QString()));
        EXPECT_EQ(fresh->GetValue(u"SELECT @@GLOBAL.max_allowed_packet"_qs, QString()), u"4194304"_qs);
    } else if (GetParam() == TestEngine::FirebirdServer) {
        // Over TCP to the server, not the engine in-process, and UTF8 on the wire.
        const QString self = u" FROM MON$ATTACHMENTS a JOIN RDB$CHARACTER_SETS c"
                             u" ON c.RDB$CHARACTER_SET_ID = a.MON$CHARACTER_SET_ID"
                             u" WHERE a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"_qs;
        EXPECT_EQ(db->GetValue(u"SELECT TRIM(a.MON$REMOTE_PROTOCOL)"_qs + self, QString()), u"TCPv4"_qs);
        EXPECT_EQ(db->GetValue(u"SELECT TRIM(c.RDB$CHARACTER_SET_NAME)"_qs + self, QString()), u"UTF8"_qs);
        EXPECT_EQ(db->GetValue(u"SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE"_qs, QString()), u"SYSDBA"_qs);
    } else {
        // A statement that hangs on a lock or a runaway query ends after 15 s.
        EXPECT_EQ(db->GetValue(u"SHOW statement_timeout"_qs, QString()), u"15s"_qs);
        EXPECT_EQ(db->GetValue(u"SHOW client_encoding"_qs, QString()), u"UTF8"_qs);
    }
    if (GetParam() != TestEngine::MariaDB) {
        // New rows answer their key from the INSERT itself, also a key the statement gives,
        // which the table's counter never saw.
        db->CreateTable(u"t"_qs, u"n;int"_qs);
        const qint64 key = db->ExecSQL(u"INSERT INTO t (n) VALUES (5)"_qs);
        EXPECT_EQ(key, db->GetValueI(u"SELECT id FROM t WHERE n=5"_qs, -1));
        EXPECT_EQ(db->ExecSQL(u"INSERT INTO t (id, n) VALUES (100, 6)"_qs), 100);
        EXPECT_EQ(db->ExecSQL(u"INSERT INTO t (n) VALUES (7)"_qs), key + 1);
    }
}

TEST_P(ServerCase, ConnectionFromAnotherThreadIsItsOwn)
{
    db->CreateTable(u"t"_qs, u"n;int"_qs);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (1)"_qs);
    auto clone = db->CloneDB(true);
    EXPECT_EQ(clone->InheritedFrom(), db.get());
    EXPECT_EQ(clone->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 1);
    EXPECT_TRUE(db->Check(clone->CDB()));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerCase,
                         ::testing::Values(TestEngine::MariaDB, TestEngine::PostgreSQL, TestEngine::FirebirdServer),
                         EngineParamName());

// MariaDB refuses a statement larger than its packet limit. The blob is refused before it
// is sent, with the limit in the message, and the row keeps what it had.
TEST(MariaDBServer, BlobAboveThePacketLimitRaisesAndWritesNothing)
{
    const ServerEndpoint e = ReadEndpoint(u"mariadb"_qs);
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    auto db = TLumDatabase::CreateRemote(u"MariaDB"_qs, e.host, e.port, e.login, e.password, e.database);
    const QString table = QStringLiteral("blob_%1").arg(QRandomGenerator::global()->generate() & 0xffffff, 0, 16);
    db->CreateTable(table, u"b;blob"_qs);
    const qint64 id = db->ExecSQL(u"INSERT INTO "_qs + table + u" (b) VALUES (?)"_qs, {QByteArray("stare")});
    const QByteArray big(static_cast<qsizetype>(db->MySQL_MAX_ALLOWED_PACKET()) + 1, 'x');
    try {
        db->UpdateBlobSQL(table, u"b"_qs, u"id=?"_qs, QString(), big, {}, {}, false, {id});
        ADD_FAILURE() << "a blob above the packet limit was accepted";
    } catch (const EDatabaseError& err) {
        EXPECT_TRUE(err.Message().contains(QString::number(db->MySQL_MAX_ALLOWED_PACKET()))) << err.Message().toStdString();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM "_qs + table + u" WHERE id=?"_qs, {}, 0, {id}), QByteArray("stare"));
    // Just below the limit it is written whole, in one statement.
    const QByteArray fits(static_cast<qsizetype>(db->MySQL_MAX_ALLOWED_PACKET()) - 4096, 'y');
    db->UpdateBlobSQL(table, u"b"_qs, u"id=?"_qs, QString(), fits, {}, {}, false, {id});
    EXPECT_EQ(db->GetAnsiValue(u"SELECT b FROM "_qs + table + u" WHERE id=?"_qs, {}, 0, {id}).size(), fits.size());
    db->ExecSQL(u"DROP TABLE "_qs + table);
}

// TLS with the fixture's certificate authority: the server's certificate is checked, and
// one signed by another authority is refused.
TEST(MariaDBServer, SslConnectionChecksTheServerCertificate)
{
    const ServerEndpoint e = ReadEndpoint(u"mariadb"_qs);
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    TLumDatabasesConnection p(u"MariaDB"_qs, e.host, e.port, e.login, e.password, e.database);
    p.setSSL(e.ca, QString(), QString(), QString());
    {
        TLumDatabase db(p);
        const auto cipher = db.GetValuesDict(u"SHOW SESSION STATUS LIKE 'Ssl_cipher'"_qs);
        ASSERT_TRUE(cipher);
        EXPECT_FALSE(cipher->value(u"Value"_qs).isEmpty());
        EXPECT_EQ(db.GetValue(u"SELECT 'Zażółć 😀'"_qs, QString()), u"Zażółć 😀"_qs);
    }
    TLumDatabasesConnection other(u"MariaDB"_qs, e.host, e.port, e.login, e.password, e.database);
    other.setSSL(e.otherCa, QString(), QString(), QString());
    const QString untrusted = ConnectError(other);
    EXPECT_TRUE(untrusted.contains(u"certificate"_qs, Qt::CaseInsensitive)) << untrusted.toStdString();
    TLumDatabasesConnection missing(u"MariaDB"_qs, e.host, e.port, e.login, e.password, e.database);
    missing.setSSL(e.ca + u".brak"_qs, QString(), QString(), QString());
    const QString noCa = ConnectError(missing);
    EXPECT_FALSE(noCa.isEmpty());
}

// A server restarted under an open connection: a read is run again on a new connection
// (at most twice), a write raises and is not repeated, and the next statement works.
class ServerRestart : public ::testing::TestWithParam<TestEngine> {};

TEST_P(ServerRestart, ReadsAreRetriedWritesRaise)
{
    const char* script = GetParam() == TestEngine::MariaDB ? "mariadb" : "postgresql";
    const ServerEndpoint e = ReadEndpoint(ServerOf(GetParam()) + u"-restart"_qs);
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    auto db = TLumDatabase::CreateRemote(ProtocolOf(GetParam()), e.host, e.port, e.login, e.password, e.database);
    QStringList log;
    db->setOnLogEvent([&log](TLumDatabase*, const QString& s, int) { log << s; });
    db->CreateTable(u"t"_qs, u"n;int"_qs);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (1)"_qs);

    ASSERT_EQ(RunServerScript(script, {u"restart"_qs, e.state}), QString());
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 1);
    EXPECT_TRUE(log.join(u'\n').contains(u"**** Lost Connection ***"_qs)) << log.join(u'\n').toStdString();

    ASSERT_EQ(RunServerScript(script, {u"restart"_qs, e.state}), QString());
    EXPECT_THROW(db->ExecSQL(u"INSERT INTO t (n) VALUES (2)"_qs), EDatabaseError);
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 1);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (3)"_qs);
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 2);

    // A server that does not come back: reads and writes raise, none answers as if the
    // table were empty or the row written.
    ASSERT_EQ(RunServerScript(script, {u"stop"_qs, e.state}), QString());
    EXPECT_THROW(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), EDatabaseError);
    EXPECT_THROW(db->ExecSQL(u"INSERT INTO t (n) VALUES (4)"_qs), EDatabaseError);
    EXPECT_THROW(db->GetTable(u"SELECT n FROM t"_qs), EDatabaseError);
    EXPECT_FALSE(db->ConnectionActive());
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerRestart, ::testing::Values(TestEngine::MariaDB, TestEngine::PostgreSQL),
                         EngineParamName());

// Firebird without its server: a file that is no database, and a host whose port is closed,
// each raise the engine's reason and leave the file as it was.
TEST(FirebirdAccess, ForeignFileAndClosedPortRaiseClearErrors)
{
    const ServerEndpoint e = ReadEndpoint(u"firebird"_qs);
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    UseFirebirdLock(e);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + u"/notatki.fdb"_qs;
    const QByteArray bytes = QByteArray("To nie jest baza danych.\n").repeated(200);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (const auto& [host, port] : {std::pair{QString(), 0}, std::pair{u"127.0.0.1"_qs, ClosedPort()}}) {
        SCOPED_TRACE(host.toStdString());
        QString message;
        try {
            TLumDatabase::CreateRemote(u"Firebird"_qs, host, port, e.login, u"x"_qs, path);
        } catch (const EDatabaseError& error) {
            message = error.Message();
        }
        EXPECT_FALSE(message.isEmpty());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == bytes);
}

// A database file another program holds open with its own engine: the open raises the
// engine's reason instead of waiting, and once that program lets go the file opens and works.
// Every wait here has a deadline, so an engine that waited after all fails the test, not hangs it.
TEST(FirebirdAccess, FileHeldByAnotherProcessRaisesAClearError)
{
    const ServerEndpoint e = ReadEndpoint(u"firebird"_qs);
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    UseFirebirdLock(e);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + u"/zajeta.fdb"_qs;
    ASSERT_TRUE(QFile::copy(e.database, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // The holder: the engine's own query tool, attached until its input ends.
    QProcess holder;
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(u"isql-fb"_qs, {u"-q"_qs, u"-user"_qs, e.login, path});
    ASSERT_TRUE(holder.waitForStarted(30000)) << holder.errorString().toStdString();
    holder.write("SELECT 'trzymam' FROM RDB$DATABASE;\n");
    QByteArray said;
    QDeadlineTimer attached(60000);
    while (!said.contains("trzymam") && !attached.hasExpired() && holder.state() == QProcess::Running) {
        holder.waitForReadyRead(static_cast<int>(attached.remainingTime()));
        said += holder.readAll();
    }
    ASSERT_TRUE(said.contains("trzymam")) << said.toStdString();

    auto attempt = std::async(std::launch::async, [&path, &e] {
        try {
            TLumDatabase::CreateRemote(u"Firebird"_qs, QString(), 0, e.login, QString(), path);
        } catch (const EDatabaseError& error) {
            return error.Message();
        }
        return QString();
    });
    if (attempt.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waited for the other process";
        holder.kill();
        holder.waitForFinished(30000);
        return;
    }
    const QString held = attempt.get();
    EXPECT_TRUE(held.contains(u"lock"_qs, Qt::CaseInsensitive) || held.contains(u"in use"_qs, Qt::CaseInsensitive))
        << held.toStdString();

    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    auto db = TLumDatabase::CreateRemote(u"Firebird"_qs, QString(), 0, e.login, QString(), path);
    db->CreateTable(u"t"_qs, u"n;int"_qs);
    db->ExecSQL(u"INSERT INTO t (n) VALUES (1)"_qs);
    EXPECT_EQ(db->CountSQL(u"SELECT COUNT(*) FROM t"_qs), 1);
}
