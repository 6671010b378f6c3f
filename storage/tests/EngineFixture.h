#pragma once
// One fresh database per test on each engine the layer is checked against live: an SQLite
// file in a private folder, a database of its own on the MariaDB or PostgreSQL test server
// that the CTest fixtures started (scripts/servers/) or on a SQL Server named in the
// environment, or a copy of the Firebird fixture's empty database opened by the engine
// in-process or through the fixture's server; so tests run side by side. Every log line
// and change event is recorded.

#include "DatabaseFixture.h"
#include "storage/testing/ServerEndpoint.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

// Firebird twice: the engine in-process, and its server on 127.0.0.1 with a login. SQL
// Server runs only where TALDRIX_TEST_MSSQL names one (none is installed here).
enum class TestEngine { SQLite, MariaDB, PostgreSQL, Firebird, FirebirdServer, SqlServer };

inline const char* EngineName(TestEngine e)
{
    switch (e) {
    case TestEngine::MariaDB:
        return "MariaDB";
    case TestEngine::PostgreSQL:
        return "PostgreSQL";
    case TestEngine::Firebird:
        return "Firebird";
    case TestEngine::FirebirdServer:
        return "FirebirdServer";
    case TestEngine::SqlServer:
        return "SqlServer";
    default:
        return "SQLite";
    }
}

inline void PrintTo(TestEngine e, std::ostream* os) { *os << EngineName(e); }

inline QString ProtocolOf(TestEngine e)
{
    switch (e) {
    case TestEngine::MariaDB:
        return u"MariaDB"_qs;
    case TestEngine::Firebird:
    case TestEngine::FirebirdServer:
        return u"Firebird"_qs;
    case TestEngine::SqlServer:
        return u"MSSQL"_qs;
    default:
        return u"PostgreSQL"_qs;
    }
}

inline QString ServerOf(TestEngine e)
{
    switch (e) {
    case TestEngine::MariaDB:
        return u"mariadb"_qs;
    case TestEngine::Firebird:
    case TestEngine::FirebirdServer:
        return u"firebird"_qs;
    default:
        return u"postgresql"_qs;
    }
}

// Runs a tool with a deadline and answers its output; empty when it failed or did not end.
inline QString ToolOutput(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(5000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The name under which the ODBC driver manager has FreeTDS registered (the driver whose
// library is libtdsodbc), asked at run time; empty when none is.
inline QString RegisteredFreeTdsDriver()
{
    const QStringList drivers = ToolOutput(u"odbcinst"_qs, {u"-q"_qs, u"-d"_qs}).split(u'\n', Qt::SkipEmptyParts);
    for (QString name : drivers) {
        name = name.trimmed();
        if (!name.startsWith(u'[') || !name.endsWith(u']'))
            continue;
        name = name.mid(1, name.size() - 2);
        const QString entry = ToolOutput(u"odbcinst"_qs, {u"-q"_qs, u"-d"_qs, u"-n"_qs, name});
        for (const QString& line : entry.split(u'\n'))
            if (line.simplified().startsWith(u"Driver"_qs, Qt::CaseInsensitive) && line.contains(u"tdsodbc"_qs))
                return name;
    }
    return QString();
}

// A SQL Server to run the shared cases against, from the environment: TALDRIX_TEST_MSSQL
// is "host" or "host:port", TALDRIX_TEST_MSSQL_LOGIN the login ("sa" when unset) and
// TALDRIX_TEST_MSSQL_PASSWORD its password. Each test makes a database of its own there.
// `error` says why it cannot be used; `host` stays empty when none is named.
inline ServerEndpoint SqlServerFromEnvironment()
{
    ServerEndpoint e;
    const QString named = qEnvironmentVariable("TALDRIX_TEST_MSSQL").trimmed();
    if (named.isEmpty())
        return e;
    const qsizetype colon = named.lastIndexOf(u':');
    e.host = colon > 0 ? named.left(colon) : named;
    e.port = colon > 0 ? named.mid(colon + 1).toInt() : 0;
    if (colon > 0 && e.port <= 0)
        e.error = QStringLiteral("TALDRIX_TEST_MSSQL has no usable port: %1").arg(named);
    e.login = qEnvironmentVariable("TALDRIX_TEST_MSSQL_LOGIN", u"sa"_qs);
    e.password = qEnvironmentVariable("TALDRIX_TEST_MSSQL_PASSWORD");
    e.database = u"master"_qs;
    // The connection string names the driver "FreeTDS": it must be registered so here.
    const QString driver = RegisteredFreeTdsDriver();
    if (e.error.isEmpty() && driver.isEmpty())
        e.error = u"no FreeTDS ODBC driver is registered (packages tdsodbc, unixodbc)"_qs;
    else if (e.error.isEmpty() && driver != u"FreeTDS"_qs)
        e.error = QStringLiteral("FreeTDS is registered as \"%1\", not as \"FreeTDS\"").arg(driver);
    return e;
}

// Runs a fixture script ("start", "restart", "stop") with a deadline; its output on failure.
inline QString RunServerScript(const char* server, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{ServerScript(server)} + args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return QStringLiteral("the script did not finish in time");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAll()).trimmed() + QStringLiteral(" (exit %1)").arg(p.exitCode());
    return QString();
}

class EngineTest : public DatabaseTest, public ::testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        if (GetParam() == TestEngine::SQLite) {
            DatabaseTest::SetUp();
            return;
        }
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        if (GetParam() == TestEngine::SqlServer) {
            server = SqlServerFromEnvironment();
            if (server.host.isEmpty())
                GTEST_SKIP() << "no SQL Server to run against: TALDRIX_TEST_MSSQL names none";
        } else {
            server = ReadEndpoint(ServerOf(GetParam()));
        }
        ASSERT_TRUE(server.error.isEmpty()) << server.error.toStdString();
        if (IsFirebird()) {
            // Firebird makes databases only through its own tool: each test opens a copy
            // of the fixture's empty one by path, in-process without a host, or through
            // the fixture's server with its login.
            UseFirebirdLock(server);
            path = folder + QStringLiteral("/test.fdb");
            ASSERT_TRUE(CopyEmptyFirebird(path)) << server.database.toStdString();
            db = Reopen();
            Record(*db);
            return;
        }
        // The test account's own database is the administrative one; each test gets another.
        admin = TLumDatabase::CreateRemote(ProtocolOf(GetParam()), server.host, server.port, server.login,
                                           server.password, server.database);
        dbName = QStringLiteral("taldrix_%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 0, 16);
        admin->ExecSQLInline(QStringLiteral("CREATE DATABASE ") + dbName);
        db = TLumDatabase::CreateRemote(ProtocolOf(GetParam()), server.host, server.port, server.login,
                                        server.password, dbName);
        Record(*db);
    }

    void TearDown() override
    {
        db.reset();
        if (admin && !dbName.isEmpty()) {
            try {
                admin->ExecSQLInline(QStringLiteral("DROP DATABASE ") + dbName +
                                     (GetParam() == TestEngine::PostgreSQL ? QStringLiteral(" WITH (FORCE)") : QString()));
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "the test database was not dropped: " << e.Message().toStdString();
            }
        }
    }

    bool IsServer() const { return GetParam() != TestEngine::SQLite; }
    bool IsFirebird() const { return GetParam() == TestEngine::Firebird || GetParam() == TestEngine::FirebirdServer; }

    // A copy of the fixture's empty Firebird database at `file`.
    bool CopyEmptyFirebird(const QString& file) const
    {
        if (!QFile::copy(server.database, file))
            return false;
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }

    // A second connection to the same database, as another program would have; on
    // Firebird to the database file `file` when one is named.
    std::unique_ptr<TLumDatabase> Reopen(const QString& file = QString())
    {
        if (!IsServer())
            return TLumDatabase::CreateSQLite(path, QString());
        const QString fdb = file.isEmpty() ? path : file;
        if (GetParam() == TestEngine::Firebird)
            return TLumDatabase::CreateRemote(ProtocolOf(GetParam()), QString(), 0, server.login, QString(), fdb);
        if (GetParam() == TestEngine::FirebirdServer)
            return TLumDatabase::CreateRemote(ProtocolOf(GetParam()), server.host, server.port, server.login,
                                              server.password, fdb);
        return TLumDatabase::CreateRemote(ProtocolOf(GetParam()), server.host, server.port, server.login,
                                          server.password, dbName);
    }

    ServerEndpoint server;
    std::unique_ptr<TLumDatabase> admin;
    QString dbName;
};

struct EngineParamName {
    std::string operator()(const ::testing::TestParamInfo<TestEngine>& info) const { return EngineName(info.param); }
};

#define TALDRIX_ON_EVERY_ENGINE(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                         \
                             ::testing::Values(TestEngine::SQLite, TestEngine::MariaDB, TestEngine::PostgreSQL,      \
                                               TestEngine::Firebird, TestEngine::FirebirdServer,                  \
                                               TestEngine::SqlServer),                                            \
                             EngineParamName())
