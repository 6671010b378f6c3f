// The database window against the loopback MariaDB, PostgreSQL and Firebird servers the
// CTest fixtures started: connect, list, query, rows in blocks, a cell written back, a
// wrong password; on PostgreSQL a statement past the layer's time-out.

#include "DatabaseWindowRig.h"

#include "storage/testing/ServerEndpoint.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include <QRandomGenerator>

namespace {

// Runs the database window against live servers and, for cell edits, a SQLite file as well. The
// parameterised fixture gives each case a database of its own, which the window connects to
// through its ordinary fields and button. Statements then go through the rig, which waits for the
// worker, and the tests compare the grid, the status line and the stored rows. Where a test needs
// a second party, such as another user's change or a look at the server's running statements, it
// uses a separate connection. The tests outside the fixture build their own rig and read the
// endpoint themselves.
enum class Server { MariaDB, PostgreSQL, Firebird, SQLite };

// Ties a server to the name its endpoint is read by and to the text chosen in the window's
// protocol list. The two can differ: MariaDB is reached under "MySQL".
struct ServerCase {
    Server server;
    const char* fixture;
    const char* protocol;
};

// SQLite is left out because the tests run over this list log in with the endpoint's address and
// password.
const ServerCase kServers[] = {
    {Server::MariaDB, "mariadb", "MySQL"},
    {Server::PostgreSQL, "postgresql", "PostgreSQL"},
    {Server::Firebird, "firebird", "Firebird"},
};

// SQLite's fixture name stays empty, as SetUp returns before it would be used.
const ServerCase kCellEditServers[] = {
    {Server::SQLite, "", "SQLite"},
    {Server::MariaDB, "mariadb", "MySQL"},
    {Server::PostgreSQL, "postgresql", "PostgreSQL"},
    {Server::Firebird, "firebird", "Firebird"},
};

class DatabaseWindowServer : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override
    {
        if (GetParam().server == Server::SQLite) {
            // An empty file in the rig's temporary directory; endpoint and admin stay unset for
            // SQLite.
            database = rig.MakeDatabase({});
            return;
        }
        endpoint = ReadEndpoint(QString::fromLatin1(GetParam().fixture));
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // has to cope with admin being null.
        ASSERT_TRUE(endpoint.error.isEmpty()) << endpoint.error.toStdString();
        if (GetParam().server == Server::Firebird) {
            // Firebird makes databases only through its own tool: a copy of the fixture's.
            UseFirebirdLock(endpoint);
            database = rig.dir.filePath(QStringLiteral("test.fdb"));
            ASSERT_TRUE(QFile::copy(endpoint.database, database));
            // QFile::copy carries over the permissions of its source, so the copy is made writable
            // for its owner explicitly.
            QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            // This connection stays on the fixture's own database, because PostgreSQL refuses to
            // drop the database a session is connected to.
            admin = TLumDatabase::CreateRemote(QString::fromLatin1(GetParam().protocol), endpoint.host, endpoint.port,
                                               endpoint.login, endpoint.password, endpoint.database);
            // Keeps 40 random bits as at most ten hexadecimal digits without padding: the value
            // 0x1f gives "taldrix_1f". The name differs between runs, and being lower case with a
            // leading letter it needs no quotes in the statements below.
            database = QStringLiteral("taldrix_%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 0, 16);
            admin->ExecSQLInline(QStringLiteral("CREATE DATABASE ") + database);
        }
    }

    void TearDown() override
    {
        // Disconnects first, so that the window does not hold open the database about to be
        // dropped.
        rig.window->btnRozlaczClick();
        // Only MariaDB and PostgreSQL set admin; the SQLite and Firebird files go with the
        // temporary directory. FORCE makes PostgreSQL end sessions still using the database, which
        // would otherwise block the drop.
        if (admin)
            admin->ExecSQLInline(QStringLiteral("DROP DATABASE ") + database +
                                 (GetParam().server == Server::PostgreSQL ? QStringLiteral(" WITH (FORCE)") : QString()));
    }

    void Fill(const QString& password)
    {
        // The protocol is chosen before the other fields because choosing one can bring in its
        // defaults, which must not replace the endpoint's values.
        rig.w().lProtokol->setCurrentText(QString::fromLatin1(GetParam().protocol));
        rig.w().lAdres->setText(endpoint.host);
        rig.w().lPort->setText(QString::number(endpoint.port));
        rig.w().lUzytkownik->setText(endpoint.login);
        rig.w().lHaslo->setText(password);
        rig.w().lBaza->setText(database);
    }

    DatabaseWindowRig rig;
    ServerEndpoint endpoint;
    // Null for SQLite and Firebird, which have no database to create or drop through a server
    // connection.
    std::unique_ptr<TLumDatabase> admin;
    // A file path for SQLite and Firebird, a bare database name for MariaDB and PostgreSQL.
    QString database;
};

TEST_P(DatabaseWindowServer, ConnectsListsQueriesReadsInBlocksAndWritesACellBack)
{
    Fill(endpoint.password);
    rig.w().btnPolaczClick();
    // LumDB() is null while disconnected, so this has to hold before it is dereferenced below.
    ASSERT_TRUE(rig.w().LumDB()) << rig.Errors().join(u'\n').toStdString();
    // Every engine here has its dump written.
    EXPECT_TRUE(rig.w().btnKopia->isEnabled());
    TLumDatabase& db = *rig.w().LumDB();
    // Columns are separated by "@" and their parts by ";", starting with name, type and size. The
    // id column selected later is not listed: CreateTable adds it.
    db.CreateTable(QStringLiteral("items"), QStringLiteral("name;varchar;50;;0@amount;int;;;0"));
    // One transaction spares the servers a commit for each of the 2500 rows.
    db.BeginTransaction();
    for (int i = 1; i <= 2500; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO items (name, amount) VALUES (?, ?)"),
                   {QStringLiteral("Zażółć %1").arg(i), i});
    db.Commit();
    rig.w().OpcjeNaTabelach(0);
    // The table was made after connecting, so it shows up only through the refresh above.
    // MatchFixedString ignores case, which matters on Firebird, where unquoted names are stored in
    // upper case.
    EXPECT_EQ(rig.w().sTabele->findItems(QStringLiteral("items"), Qt::MatchFixedString).size(), 1);

    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT id, name, amount FROM items ORDER BY id")));
    ASSERT_TRUE(rig.results.error.isEmpty()) << rig.results.error.toStdString();
    DatabaseRowsModel* rows = rig.w().Rows();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->RowCount(), 2500);
    EXPECT_EQ(rows->Text(0, 1), QStringLiteral("Zażółć 1"));
    // Rows count from 0, so row 2499 is the last one inserted, with amount 2500. Asking for it
    // makes the model supply data from the far end of the result.
    EXPECT_EQ(rows->Text(2499, 2), QStringLiteral("2500"));
    EXPECT_TRUE(rig.LastStatus().startsWith(QStringLiteral("Wyników: 2500 (Czas: "))) << rig.LastStatus().toStdString();
    EXPECT_EQ(rig.results.table.toLower(), QStringLiteral("items"));

    // The key is taken from the grid's fifth row instead of assuming that the server numbered it
    // 5.
    const QString id = rows->Text(4, 0);
    // The quote and comment signs would end a literal early if the value were pasted into the
    // UPDATE; the read below expects them back unchanged.
    EXPECT_TRUE(rig.w().ZapiszKomorke(4, 1, QStringLiteral("x'); --"))) << rig.Errors().join(u'\n').toStdString();
    EXPECT_EQ(db.GetValue(QStringLiteral("SELECT name FROM items WHERE id=?"), {}, 0, {id.toLongLong()}),
              QStringLiteral("x'); --"));

    // A join reports two tables: not editable.
    rig.Run(QStringLiteral("SELECT a.id, b.name FROM items a JOIN items b ON b.id = a.id"));
    // An empty table name is how the window tells the results page that the rows cannot be edited.
    EXPECT_TRUE(rig.results.table.isEmpty());
    // The engine's error goes to the memo; the window stays connected.
    rig.Run(QStringLiteral("SELECT * FROM nothing_here"));
    EXPECT_FALSE(rig.results.error.isEmpty());
    EXPECT_TRUE(rig.w().LumDB());
}

TEST_P(DatabaseWindowServer, AWrongPasswordLeavesTheWindowDisconnected)
{
    // The suffix makes the password wrong and also recognisable, so the message can be checked for
    // not repeating it.
    Fill(endpoint.password + QStringLiteral("-zle"));
    rig.w().btnPolaczClick();
    EXPECT_FALSE(rig.w().LumDB());
    ASSERT_EQ(rig.Errors().size(), 1);
    EXPECT_FALSE(rig.Errors().front().contains(endpoint.password + QStringLiteral("-zle")));
    // The library's English follows a Polish sentence.
    EXPECT_TRUE(rig.Errors().front().startsWith(QStringLiteral("Nie udało się połączyć z bazą danych. Komunikat:\n")))
        << rig.Errors().front().toStdString();
    EXPECT_FALSE(rig.DataTabShown());
    // The button must be usable again, or the user could not correct the password and retry.
    EXPECT_TRUE(rig.w().btnPolacz->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseWindowServer, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. The last branch stands for Firebird because kServers has
                             // no other entry left.
                             return std::string(info.param.server == Server::MariaDB      ? "MariaDB"
                                                : info.param.server == Server::PostgreSQL ? "PostgreSQL"
                                                                                          : "Firebird");
                         });

// A statement runs as long as it needs unless the setting bounds it.
TEST(DatabaseWindowServerTimeout, AStatementOnPostgreSQLRunsAsLongAsItNeedsUnlessTheSettingBoundsIt)
{
    const ServerEndpoint e = ReadEndpoint(QStringLiteral("postgresql"));
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    DatabaseWindowRig rig;
    // Used twice, since the second half needs a new connection to pick up the changed limit.
    auto connect = [&] {
        rig.w().lProtokol->setCurrentText(QStringLiteral("PostgreSQL"));
        rig.w().lAdres->setText(e.host);
        rig.w().lPort->setText(QString::number(e.port));
        rig.w().lUzytkownik->setText(e.login);
        rig.w().lHaslo->setText(e.password);
        rig.w().lBaza->setText(e.database);
        rig.w().btnPolaczClick();
    };
    connect();
    ASSERT_TRUE(rig.w().LumDB());
    // Zero means no limit, so the two-second sleep below runs to its end.
    EXPECT_EQ(rig.w().LumDB()->CDB().CommandTimeout(), 0);
    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT pg_sleep(2)")));
    EXPECT_TRUE(rig.results.error.isEmpty()) << rig.results.error.toStdString();
    rig.w().btnRozlaczClick();

    // A limit of 1 against a statement of 3 seconds: the time-out comes well before the sleep
    // could finish by itself.
    rig.config->SetValueInt(QLatin1String(TfBazaDanych::kLimitSection), QLatin1String(TfBazaDanych::kLimitName), 1);
    connect();
    ASSERT_TRUE(rig.w().LumDB());
    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT pg_sleep(3)")));
    EXPECT_TRUE(rig.results.error.contains(QStringLiteral("timeout"), Qt::CaseInsensitive)) << rig.results.error.toStdString();
    EXPECT_TRUE(rig.w().LumDB());
    // The timed-out statement must not spoil the connection: the same one answers the next query.
    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT 1")));
    EXPECT_EQ(rig.results.RowCount(), 1);
}

// From a MariaDB profile to a SQLite one, as a user goes: each profile picked in the list
// and connected with a double click. The server's rows leave the grid when the file
// connects, and the SQL editor's highlighter follows the engine.
TEST(SqlEngineSwitch, MariaDBRowsAndHighlighterGiveWayToSQLite)
{
    const ServerEndpoint e = ReadEndpoint(QStringLiteral("mariadb"));
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    // Declared before the rig and so destroyed after it, because the rig's documents keep a
    // pointer to it.
    TSyntaxManager lexers;
    lexers.LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    DatabaseWindowRig rig;
    rig.documents.syntaxManager = &lexers;
    TfBazaDanych& w = rig.w();
    const auto saveAs = [&](const QString& name) {
        // The answer has to be waiting before the click, as the prompt is asked during it.
        rig.prompt.textAnswers.push_back(name);
        w.btnZapiszProfilJakoClick();
        rig.Settle();
    };
    w.lProtokol->setCurrentText(QStringLiteral("MySQL"));
    w.lAdres->setText(e.host);
    w.lPort->setText(QString::number(e.port));
    w.lUzytkownik->setText(e.login);
    w.lHaslo->setText(e.password);
    w.lBaza->setText(e.database);
    saveAs(QStringLiteral("Sklep na serwerze"));
    w.btnNowyClick();
    const QString file = rig.MakeDatabase({QStringLiteral("CREATE TABLE notatki (id INTEGER PRIMARY KEY, tekst VARCHAR(20))"),
                                          QStringLiteral("INSERT INTO notatki VALUES (1, 'z pliku')")});
    w.lProtokol->setCurrentText(QStringLiteral("SQLite"));
    w.lBaza->setText(file);
    saveAs(QStringLiteral("Plik lokalny"));
    ASSERT_EQ(w.sProfile->count(), 2);

    const auto connectProfile = [&](const QString& name) {
        const QList<QListWidgetItem*> items = w.sProfile->findItems(name, Qt::MatchExactly);
        // Inside the lambda a failed assertion leaves only the lambda, not the test.
        ASSERT_EQ(items.size(), 1);
        // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not
        // to the list widget around it. It needs a shown, laid-out list, hence the show() before
        // the first use.
        const QRect at = w.sProfile->visualItemRect(items.first());
        QTest::mouseClick(w.sProfile->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(w.sProfile->viewport(), Qt::LeftButton, {}, at.center());
        // Waits because the profile's password arrives through the event loop. The wait means
        // something only if the window was disconnected beforehand; otherwise it would pass at
        // once on the old connection.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.LumDB() != nullptr; }, 20000)) << rig.Errors().join(u'\n').toStdString();
    };
    // Asks the editor afresh at each call, since connecting may give it another lexer; no lexer
    // reads as an empty name.
    const auto highlighter = [&] {
        TSyntAnalyzer* lexer = w.fEdit->TextSource->SyntaxAnalyzer();
        return lexer ? lexer->LexerName() : QString();
    };
    w.show();
    connectProfile(QStringLiteral("Sklep na serwerze"));
    // Selects only literals, so it gives one row whatever tables the server's database has.
    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT 'z serwera' AS skad, 42 AS ile")));
    EXPECT_EQ(rig.results.RowCount(), 1);
    EXPECT_EQ(highlighter(), QStringLiteral("SQL::MySQL SQL"));
    QTest::mouseClick(w.btnRozlacz, Qt::LeftButton);
    ASSERT_FALSE(w.LumDB());
    // Disconnected, the grid keeps what it shows.
    EXPECT_EQ(rig.results.RowCount(), 1);

    // Back to the page with the profile list, which must be visible for its item to be clicked.
    w.PC->setCurrentWidget(w.pgPolaczenie);
    connectProfile(QStringLiteral("Plik lokalny"));
    // Checked before any query runs on the file, so it is connecting itself that empties the grid.
    EXPECT_EQ(rig.results.RowCount(), 0) << "the server's rows stay on the grid";
    EXPECT_EQ(highlighter(), QStringLiteral("SQL::SQL"));
    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT tekst FROM notatki")));
    ASSERT_EQ(rig.results.RowCount(), 1);
    EXPECT_EQ(rig.w().Rows()->Text(0, 0), QStringLiteral("z pliku"));
}

// The table list of a MariaDB database reads by name, upper and lower case together, as
// the other engines' lists do, whatever order the server keeps its tables in.
TEST(SqlTableList, MariaDBTablesAreListedByName)
{
    const ServerEndpoint e = ReadEndpoint(QStringLiteral("mariadb"));
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    auto admin = TLumDatabase::CreateRemote(QStringLiteral("MySQL"), e.host, e.port, e.login, e.password, e.database);
    const QString database = QStringLiteral("taldrix_%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 0, 16);
    admin->ExecSQLInline(QStringLiteral("CREATE DATABASE ") + database);
    DatabaseWindowRig rig;
    rig.w().lProtokol->setCurrentText(QStringLiteral("MySQL"));
    rig.w().lAdres->setText(e.host);
    rig.w().lPort->setText(QString::number(e.port));
    rig.w().lUzytkownik->setText(e.login);
    rig.w().lHaslo->setText(e.password);
    rig.w().lBaza->setText(database);
    QTest::mouseClick(rig.w().btnPolacz, Qt::LeftButton);
    ASSERT_TRUE(rig.w().LumDB()) << rig.Errors().join(u'\n').toStdString();
    // Created out of order and in mixed case, so neither creation order nor a plain byte sort
    // gives the expected list.
    for (const char* name : {"zamowienia", "Klienci", "adresy", "Zwroty", "b_log", "A_stare"})
        rig.w().LumDB()->ExecSQLInline(QStringLiteral("CREATE TABLE %1 (id INT)").arg(QString::fromLatin1(name)));
    // "Odśwież listę tabel" from the list's menu.
    rig.w().mnOdswiezTabele->trigger();
    QStringList listed;
    for (int i = 0; i < rig.w().sTabele->count(); ++i)
        listed << rig.w().sTabele->item(i)->text();
    // Byte order would put A_stare, Klienci and Zwroty before the lower-case names. Ignoring case,
    // "_" sorts before the "d" of adresy when letters are compared in lower case, so A_stare stays
    // first; in upper case the two would swap.
    EXPECT_EQ(listed, (QStringList{"A_stare", "adresy", "b_log", "Klienci", "zamowienia", "Zwroty"}));
    // The window lets go of the database before the admin connection drops it.
    QTest::mouseClick(rig.w().btnRozlacz, Qt::LeftButton);
    admin->ExecSQLInline(QStringLiteral("DROP DATABASE ") + database);
}

// Cells written back on each engine, and statements stopped and counted there.
class DatabaseWindowServerCellEdit : public DatabaseWindowServer {
protected:
    // Gives one "first|second" line for each row, so the query must return at least two columns. A
    // query that yields no table gives an empty list.
    static QStringList Rows(TLumDatabase& db, const QString& sql)
    {
        QStringList out;
        auto t = db.GetTable(sql);
        while (t && !t->Eof()) {
            out << t->GetFields(0) + u'|' + t->GetFields(1);
            t->Next();
        }
        return out;
    }
    void Connect()
    {
        if (GetParam().server == Server::SQLite) {
            rig.ConnectSqlite(database);
        } else {
            Fill(endpoint.password);
            rig.w().btnPolaczClick();
        }
        ASSERT_TRUE(rig.w().LumDB()) << rig.Errors().join(u'\n').toStdString();
    }
    // Reads the stored rows with a direct query, not from the grid, so a wrong write shows up even
    // if the grid looks right. Ordering by id lets the tests compare and replace lines by
    // position.
    QStringList Items()
    {
        QStringList out;
        auto t = rig.w().LumDB()->GetTable(QStringLiteral("SELECT id, name, amount FROM items ORDER BY id"));
        while (t && !t->Eof()) {
            out << t->GetFields(0) + u'|' + t->GetFields(1) + u'|' + t->GetFields(2);
            t->Next();
        }
        return out;
    }
};

TEST_P(DatabaseWindowServerCellEdit, OnlyTheKeyedRowShownIsWrittenAndAChangedRowIsNot)
{
    Connect();
    TLumDatabase& db = *rig.w().LumDB();
    db.CreateTable(QStringLiteral("items"), QStringLiteral("name;varchar;50;;0@amount;int;;;0"));
    // Amounts run against the ids: 3, 2, 1. With ids 1 to 3, "amount AS id" shows 3 beside n1, so
    // a write that trusted the heading would change n3.
    for (int i = 1; i <= 3; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO items (name, amount) VALUES (?, ?)"), {QStringLiteral("n%1").arg(i), 4 - i});
    // A table without a key whose "id" repeats, and a view over the keyed table.
    db.ExecSQLInline(QStringLiteral("CREATE TABLE nokey (id INTEGER, name VARCHAR(20))"));
    db.ExecSQLInline(QStringLiteral("INSERT INTO nokey VALUES (1, 'a')"));
    db.ExecSQLInline(QStringLiteral("INSERT INTO nokey VALUES (1, 'b')"));
    db.ExecSQLInline(QStringLiteral("CREATE VIEW items_view AS SELECT id, name FROM items"));
    const QStringList before = Items();
    ASSERT_EQ(before.size(), 3);
    // The id is the part before the first "|"; it is read back because the engine assigns it.
    const QString firstId = before[0].section(u'|', 0, 0);
    const QString lastId = before[2].section(u'|', 0, 0);
    const QString noKeyRows = QStringLiteral("SELECT id, name FROM nokey ORDER BY name");
    const QStringList noKeyBefore = Rows(db, noKeyRows);

    // Results whose first column may name another row than the one shown, or several:
    // read-only with the reason on the status line, and nothing written anywhere.
    const QString readOnly[] = {
        QStringLiteral("SELECT amount AS id, name FROM items WHERE id = ") + firstId,  // an alias headed "id"
        QStringLiteral("SELECT id, name FROM nokey"),
        QStringLiteral("SELECT id, name FROM items_view"),
        QStringLiteral("SELECT items.id, nokey.name FROM items JOIN nokey ON nokey.id = items.id"),
        QStringLiteral("SELECT id, name FROM items WHERE id = ") + firstId +
            QStringLiteral(" UNION ALL SELECT amount, name FROM items"),
    };
    for (const QString& sql : readOnly) {
        SCOPED_TRACE(sql.toStdString());
        ASSERT_TRUE(rig.Run(sql));
        // There must be a row to edit, or the refused write below would prove nothing.
        ASSERT_GE(rig.results.RowCount(), 1) << rig.results.error.toStdString();
        EXPECT_TRUE(rig.results.table.isEmpty());
        EXPECT_TRUE(rig.LastStatus().contains(QStringLiteral("tylko do odczytu: "))) << rig.LastStatus().toStdString();
        EXPECT_FALSE(rig.w().ZapiszKomorke(0, 1, QStringLiteral("changed")));
        EXPECT_EQ(Items(), before);
        // nokey is checked too, since two of the statements show its names and its id 1 fits both
        // of its rows.
        EXPECT_EQ(Rows(db, noKeyRows), noKeyBefore);
    }

    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT id, name, amount FROM items ORDER BY id")));
    EXPECT_EQ(rig.results.table.toLower(), QStringLiteral("items")) << rig.LastStatus().toStdString();
    EXPECT_TRUE(rig.w().ZapiszKomorke(1, 1, QStringLiteral("Zażółć 😀"))) << rig.Errors().join(u'\n').toStdString();
    // A second write to the same row: the grid must already count the first one as the row's known
    // state, or the row would look changed by someone else.
    EXPECT_TRUE(rig.w().ZapiszKomorke(1, 2, QStringLiteral("42"))) << rig.Errors().join(u'\n').toStdString();
    QStringList after = before;
    // Only the middle line changes, for example from "2|n2|2" to "2|Zażółć 😀|42".
    after[1] = before[1].section(u'|', 0, 0) + QStringLiteral("|Zażółć 😀|42");
    EXPECT_EQ(Items(), after);

    // Another connection changes the last row first: not written, the cell shows its value.
    auto other = db.CloneDB(false);
    other->ExecSQL(QStringLiteral("UPDATE items SET name = 'other' WHERE id = ") + lastId);
    // Closes the second connection before the window writes, so it cannot hold a lock on the file
    // or table.
    other.reset();
    EXPECT_FALSE(rig.w().ZapiszKomorke(2, 1, QStringLiteral("mine")));
    EXPECT_EQ(rig.w().Rows()->Text(2, 1), QStringLiteral("other"));
    // The amount is still 1, from 4 - 3, and the name is the other connection's, not "mine".
    after[2] = lastId + QStringLiteral("|other|1");
    EXPECT_EQ(Items(), after);

    // Another connection deletes the first row: nothing is written, and the user is told.
    other = db.CloneDB(false);
    other->ExecSQL(QStringLiteral("DELETE FROM items WHERE id = ") + firstId);
    other.reset();
    EXPECT_FALSE(rig.w().ZapiszKomorke(0, 1, QStringLiteral("mine")));
    // The message has to contain the Polish word for "deleted", which sets this case apart from a
    // row that was merely changed.
    EXPECT_TRUE(rig.Errors().join(u'\n').contains(QStringLiteral("usunięty"))) << rig.Errors().join(u'\n').toStdString();
    after.removeFirst();
    EXPECT_EQ(Items(), after);
}

TEST_P(DatabaseWindowServerCellEdit, RowsChangedAreCountedAndSqlCancelStopsALongStatement)
{
    Connect();
    TLumDatabase& db = *rig.w().LumDB();
    db.CreateTable(QStringLiteral("items"), QStringLiteral("name;varchar;50;;0@amount;int;;;0"));
    for (int i = 1; i <= 3; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO items (name, amount) VALUES (?, ?)"), {QStringLiteral("n%1").arg(i), i});
    // Rows found count, changed or not.
    ASSERT_TRUE(rig.Run(QStringLiteral("UPDATE items SET amount = amount WHERE amount <= 2")));
    // Amounts 1 and 2 match, giving 2, although "amount = amount" alters nothing. MySQL's protocol
    // by default reports only rows whose values really changed, which would be 0 here.
    EXPECT_TRUE(rig.LastStatus().startsWith(QStringLiteral("Zapytanie wykonano, zmienione wiersze: 2 (Czas: ")))
        << rig.LastStatus().toStdString();

    QString sleep;
    switch (GetParam().server) {
    case Server::MariaDB: sleep = QStringLiteral("SELECT SLEEP(20)"); break;
    case Server::PostgreSQL: sleep = QStringLiteral("SELECT pg_sleep(20)"); break;
    // Ends the test for SQLite and Firebird after the counting part, so the code below deals with
    // two servers only.
    default: GTEST_SKIP() << "no statement here sleeps on request";
    }
    rig.w().show();
    // Started from the editor with F9 and not through Run, which would wait for the statement to
    // finish and leave nothing to stop.
    rig.w().fEdit->Edytor->SetText(sleep);
    QTest::keyClick(rig.w().fEdit->Edytor, Qt::Key_F9);
    ASSERT_TRUE(rig.w().Running());
    // Stopped once the server runs it (a stop sent before would find nothing to stop).
    const QString running = GetParam().server == Server::MariaDB
                                ? QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE INFO = ?")
                                : QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query = ? AND state = 'active'");
    // Asked through admin, as the window's connection is busy with the sleep. Comparing the whole
    // text with the bound statement keeps the polling query from counting itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return admin->CountSQL(running, {sleep}) > 0; }, 10000));
    QTest::keyClick(rig.w().fEdit->Edytor, Qt::Key_Escape);
    // The window is free at once, before its worker has ended; the worker is waited for separately
    // below.
    EXPECT_FALSE(rig.w().Running());
    EXPECT_TRUE(rig.LastStatus().startsWith(QStringLiteral("Zapytanie przerwane"))) << rig.LastStatus().toStdString();
    // Stopped on the server: its worker ends long before the 20 seconds.
    EXPECT_TRUE(rig.WaitIdle(10000));
    ASSERT_TRUE(rig.Run(QStringLiteral("SELECT count(*) FROM items")));
    // The stop leaves the window connected and the three rows in place.
    EXPECT_EQ(rig.w().Rows()->Text(0, 0), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseWindowServerCellEdit, ::testing::ValuesIn(kCellEditServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) {
                             // Names the cases for the test report; default can only be Firebird,
                             // the one value of Server without a label of its own.
                             switch (info.param.server) {
                             case Server::SQLite: return std::string("SQLite");
                             case Server::MariaDB: return std::string("MariaDB");
                             case Server::PostgreSQL: return std::string("PostgreSQL");
                             default: return std::string("Firebird");
                             }
                         });

}  // namespace
