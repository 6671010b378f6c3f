// The database window against the loopback MariaDB, PostgreSQL and Firebird servers the
// CTest fixtures started: connect, list, query, rows in blocks, a cell written back, a
// wrong password; on PostgreSQL a statement past the layer's time-out.

#include "DatabaseWindowRig.h"

#include "storage/testing/ServerEndpoint.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRandomGenerator>

namespace {

enum class Server { MariaDB, PostgreSQL, Firebird };

struct ServerCase {
    Server server;
    const char* fixture;
    const char* protocol;
};

const ServerCase kServers[] = {
    {Server::MariaDB, "mariadb", "MySQL"},
    {Server::PostgreSQL, "postgresql", "PostgreSQL"},
    {Server::Firebird, "firebird", "Firebird"},
};

class DatabaseWindowServer : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override
    {
        endpoint = ReadEndpoint(QString::fromLatin1(GetParam().fixture));
        ASSERT_TRUE(endpoint.error.isEmpty()) << endpoint.error.toStdString();
        if (GetParam().server == Server::Firebird) {
            // Firebird makes databases only through its own tool: a copy of the fixture's.
            UseFirebirdLock(endpoint);
            database = rig.dir.filePath(QStringLiteral("test.fdb"));
            ASSERT_TRUE(QFile::copy(endpoint.database, database));
            QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            admin = TLumDatabase::CreateRemote(QString::fromLatin1(GetParam().protocol), endpoint.host, endpoint.port,
                                               endpoint.login, endpoint.password, endpoint.database);
            database = QStringLiteral("taldrix_%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 0, 16);
            admin->ExecSQLInline(QStringLiteral("CREATE DATABASE ") + database);
        }
    }

    void TearDown() override
    {
        rig.window->btnRozlaczClick();
        if (admin)
            admin->ExecSQLInline(QStringLiteral("DROP DATABASE ") + database +
                                 (GetParam().server == Server::PostgreSQL ? QStringLiteral(" WITH (FORCE)") : QString()));
    }

    void Fill(const QString& password)
    {
        rig.w().lProtokol->setCurrentText(QString::fromLatin1(GetParam().protocol));
        rig.w().lAdres->setText(endpoint.host);
        rig.w().lPort->setText(QString::number(endpoint.port));
        rig.w().lUzytkownik->setText(endpoint.login);
        rig.w().lHaslo->setText(password);
        rig.w().lBaza->setText(database);
    }

    DatabaseWindowRig rig;
    ServerEndpoint endpoint;
    std::unique_ptr<TLumDatabase> admin;
    QString database;
};

TEST_P(DatabaseWindowServer, ConnectsListsQueriesReadsInBlocksAndWritesACellBack)
{
    Fill(endpoint.password);
    rig.w().btnPolaczClick();
    ASSERT_TRUE(rig.w().LumDB()) << rig.Errors().join(u'\n').toStdString();
    TLumDatabase& db = *rig.w().LumDB();
    db.CreateTable(QStringLiteral("items"), QStringLiteral("name;varchar;50;;0@amount;int;;;0"));
    db.BeginTransaction();
    for (int i = 1; i <= 2500; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO items (name, amount) VALUES (?, ?)"),
                   {QStringLiteral("Zażółć %1").arg(i), i});
    db.Commit();
    rig.w().OpcjeNaTabelach(0);
    EXPECT_EQ(rig.w().sTabele->findItems(QStringLiteral("items"), Qt::MatchFixedString).size(), 1);

    rig.w().Wykonaj(QStringLiteral("SELECT id, name, amount FROM items ORDER BY id"));
    ASSERT_TRUE(rig.results.error.isEmpty()) << rig.results.error.toStdString();
    DatabaseRowsModel* rows = rig.w().Rows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rowCount(), DatabaseRowsModel::BlockRows);
    EXPECT_EQ(rows->Text(0, 1), QStringLiteral("Zażółć 1"));
    while (rows->canFetchMore({}))
        rows->fetchMore({});
    EXPECT_EQ(rows->rowCount(), 2500);
    EXPECT_TRUE(rig.LastStatus().startsWith(QStringLiteral("Wyników: 2500 (Czas: "))) << rig.LastStatus().toStdString();
    EXPECT_EQ(rig.results.table.toLower(), QStringLiteral("items"));

    const QString id = rows->Text(4, 0);
    EXPECT_TRUE(rig.w().ZapiszKomorke(QStringLiteral("items"), rows->Headers().at(1), id, QStringLiteral("x'); --")));
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT name FROM items WHERE id=?"), {}, 0, {id.toLongLong()}),
              QStringLiteral("x'); --"));
    EXPECT_FALSE(rig.w().ZapiszKomorke(QStringLiteral("items"), QStringLiteral("missing"), id, QStringLiteral("y")));

    // A join reports two tables: not editable.
    rig.w().Wykonaj(QStringLiteral("SELECT a.id, b.name FROM items a JOIN items b ON b.id = a.id"));
    EXPECT_TRUE(rig.results.table.isEmpty());
    // The engine's error goes to the memo; the window stays connected.
    rig.w().Wykonaj(QStringLiteral("SELECT * FROM nothing_here"));
    EXPECT_FALSE(rig.results.error.isEmpty());
    EXPECT_TRUE(rig.w().LumDB());
}

TEST_P(DatabaseWindowServer, AWrongPasswordLeavesTheWindowDisconnected)
{
    Fill(endpoint.password + QStringLiteral("-zle"));
    rig.w().btnPolaczClick();
    EXPECT_FALSE(rig.w().LumDB());
    ASSERT_EQ(rig.Errors().size(), 1);
    EXPECT_FALSE(rig.Errors().front().contains(endpoint.password + QStringLiteral("-zle")));
    EXPECT_FALSE(rig.DataTabShown());
    EXPECT_TRUE(rig.w().btnPolacz->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseWindowServer, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             return std::string(info.param.server == Server::MariaDB      ? "MariaDB"
                                                : info.param.server == Server::PostgreSQL ? "PostgreSQL"
                                                                                          : "Firebird");
                         });

// A statement longer than the layer's command time-out ends with the engine's error.
TEST(DatabaseWindowServerTimeout, ALongStatementEndsWithTheEnginesErrorOnPostgreSQL)
{
    const ServerEndpoint e = ReadEndpoint(QStringLiteral("postgresql"));
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    DatabaseWindowRig rig;
    rig.w().lProtokol->setCurrentText(QStringLiteral("PostgreSQL"));
    rig.w().lAdres->setText(e.host);
    rig.w().lPort->setText(QString::number(e.port));
    rig.w().lUzytkownik->setText(e.login);
    rig.w().lHaslo->setText(e.password);
    rig.w().lBaza->setText(e.database);
    rig.w().btnPolaczClick();
    ASSERT_TRUE(rig.w().LumDB());
    rig.w().Wykonaj(QStringLiteral("SELECT pg_sleep(20)"));
    EXPECT_TRUE(rig.results.error.contains(QStringLiteral("timeout"), Qt::CaseInsensitive)) << rig.results.error.toStdString();
    EXPECT_TRUE(rig.w().LumDB());
    rig.w().Wykonaj(QStringLiteral("SELECT 1"));
    EXPECT_EQ(rig.results.RowCount(), 1);
}

}  // namespace
