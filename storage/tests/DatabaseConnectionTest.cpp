/*
 * Checks how connection parameters are cleaned up, turned into driver names, ODBC strings, links
 * and captions, and compared, and then how a database opens, clones itself and refuses bad files.
 * The parameter tests build TLumDatabasesConnection objects and read them back without opening a
 * database. The DatabaseTest cases start with the fixture's SQLite file already open in db. The
 * last test covers the empty database, which answers calls with empty results.
 */
#include "DatabaseFixture.h"

#include "platform/testing/Unprivileged.h"
#include "storage/database/LumDatabasesConnection.h"

#include <QFile>
#include <QSqlDatabase>
#include <unistd.h>

TEST(DatabaseConnection, ParametersAreNormalised)
{
    const struct {
        const char* protocol;
        const char* engine;
    } cases[] = {{"MariaDB", "mysql"}, {"SQLite", "sqlite"}, {" PostgreSQL  ", "postgresql"}, {"sqlite3", "sqlite"}};
    for (const auto& c : cases) {
        const TLumDatabasesConnection p(QString::fromUtf8(c.protocol), u" host "_qs, 3306, u" ala "_qs, u" hasło "_qs,
                                        u" baza "_qs);
        EXPECT_EQ(p.DBProtocol(), QString::fromUtf8(c.engine)) << c.protocol;
        // Protocol keeps the typed name without the outer spaces; DBProtocol gives the engine, so
        // MariaDB stays MariaDB in the one and is mysql in the other.
        EXPECT_EQ(p.Protocol(), QString::fromUtf8(c.protocol).trimmed());
        EXPECT_EQ(p.Login(), u"ala"_qs);
        EXPECT_EQ(p.Pass(), u"hasło"_qs);
        EXPECT_EQ(p.DBName(), u"baza"_qs);
        // These defaults are set for SQLite and PostgreSQL as well, not just for MySQL.
        EXPECT_EQ(p.MySQLTableType(), u"InnoDB"_qs);
        EXPECT_EQ(p.MySQLCodeChars(), u"utf8mb4"_qs);
    }
    // An SQLite file given as the host becomes the database.
    const TLumDatabasesConnection s(u"sqlite"_qs, u"/tmp/a.db"_qs, 0, QString(), QString(), QString());
    EXPECT_EQ(s.Database(), u"/tmp/a.db"_qs);
    // The path is moved, not copied: Host is left empty.
    EXPECT_TRUE(s.Host().isEmpty());
    EXPECT_EQ(s.DBName(), u"/tmp/a.db"_qs);
    // A server keeps its host.
    const TLumDatabasesConnection m(u"MySQL"_qs, u"db.example"_qs, 0, QString(), QString(), QString());
    EXPECT_EQ(m.Host(), u"db.example"_qs);
}

TEST(DatabaseConnection, EnginesMapToTheirDrivers)
{
    // MariaDB and MySQL share one driver. Informix comes back as its own name in lower case,
    // without a Qt driver prefix.
    const struct {
        const char* protocol;
        const char* driver;
    } cases[] = {{"MariaDB", "QMYSQL"}, {"MySQL", "QMYSQL"},   {"SQLite", "QSQLITE"}, {"PostgreSQL", "QPSQL"},
                 {"MSSQL", "QODBC"},    {"Firebird", "QIBASE"}, {"Informix", "informix"}};
    for (const auto& c : cases)
        EXPECT_EQ(TLumDatabasesConnection(QString::fromUtf8(c.protocol), u"x"_qs, QString()).QtDriverName(),
                  QString::fromUtf8(c.driver))
            << c.protocol;
    // Windows authentication without login and password; braced values keep ";" and "}".
    EXPECT_EQ(TLumDatabasesConnection(u"MSSQL"_qs, u"srv"_qs, 1433, QString(), QString(), u"baza"_qs).OdbcConnectionString(),
              u"DRIVER={FreeTDS};SERVER={srv};PORT=1433;DATABASE={baza};ClientCharset=UTF-8;Trusted_Connection=yes;"_qs);
    // Port 0 and an empty database name leave PORT and DATABASE out, and a login replaces
    // Trusted_Connection. Inside braces a "}" is doubled: p;w}d becomes {p;w}}d}.
    EXPECT_EQ(TLumDatabasesConnection(u"MSSQL"_qs, u"srv"_qs, 0, u"sa"_qs, u"p;w}d"_qs, QString()).OdbcConnectionString(),
              u"DRIVER={FreeTDS};SERVER={srv};ClientCharset=UTF-8;UID={sa};PWD={p;w}}d};"_qs);
}

TEST(DatabaseConnection, CopiesRenormaliseAndKeepSslSettings)
{
    TLumDatabasesConnection a(u" MariaDB "_qs, u"h"_qs, 1, u"l"_qs, u"p"_qs, u"d"_qs);
    a.setSSL(u"ca.pem"_qs, u"cert.pem"_qs, u"AES"_qs, u"key.pem"_qs);
    const TLumDatabasesConnection b(a);
    EXPECT_EQ(b.DBProtocol(), u"mysql"_qs);
    EXPECT_EQ(b.SSLCaCert(), u"ca.pem"_qs);
    EXPECT_EQ(b.SSLKey(), u"key.pem"_qs);
    EXPECT_EQ(b.Link(), a.Link());
}

TEST(DatabaseConnection, LinkCaptionAndCheck)
{
    const TLumDatabasesConnection s1(u"sqlite"_qs, u"/dane/config.db"_qs, u"a"_qs);
    const TLumDatabasesConnection s2(u"sqlite"_qs, u"/dane/config.db"_qs, u"b"_qs);
    // Link joins its fields with "@#" and keeps the empty ones, so a field holds its place. The
    // caption below shows just the file name, without the folder.
    EXPECT_EQ(s1.Link(), u"sqlite@#/dane/config.db@#@#a@#@#0"_qs);
    EXPECT_EQ(s1.descPath(), u"Baza: sqlite::config.db"_qs);
    EXPECT_FALSE(s1.descPath().contains(u"a@"_qs));
    // For a file the path decides; the third argument, a against b, does not count.
    EXPECT_TRUE(s1.SameDatabase(s2));
    // Two files whose paths only share the part before an "@" are two databases.
    EXPECT_FALSE(TLumDatabasesConnection(u"sqlite"_qs, u"/d/a@x.db"_qs, QString())
                     .SameDatabase(TLumDatabasesConnection(u"sqlite"_qs, u"/d/a@y.db"_qs, QString())));
    const TLumDatabasesConnection m1(u"MySQL"_qs, u"host"_qs, 3306, u"u"_qs, u"p1"_qs, u"db"_qs);
    const TLumDatabasesConnection m2(u"MySQL"_qs, u"host"_qs, 3306, u"u"_qs, u"p2"_qs, u"db"_qs);
    // Host, port, login and database name are the same: a different password alone makes the two
    // differ.
    EXPECT_FALSE(m1.SameDatabase(m2));
    EXPECT_EQ(m1.descPath(), u"Baza: MySQL::host/db"_qs);
}

TEST(DatabaseConnection, ClassLevelAnswers)
{
    QStringList l{u"x"_qs};
    TLumDatabase::Protocols(l);
    // Names are added after what the list already holds. SQLite is not among them, though the
    // tests here open it.
    EXPECT_EQ(l, (QStringList{u"x"_qs, u"MySQL"_qs, u"MariaDB"_qs, u"MSSQL"_qs, u"Firebird"_qs, u"PostgreSQL"_qs}));
    EXPECT_EQ(TLumDatabase::Protocols(), u"MySQL\nMariaDB\nMSSQL\nFirebird\nPostgreSQL\n"_qs);
    EXPECT_EQ(TLumDatabase::Version(), u"LumDatabases 13.12.27"_qs);
    EXPECT_FALSE(TLumDatabase::LumDBLoaded(nullptr));
    EXPECT_TRUE(TLumDatabase::LumDBLoaded(TLumDatabase::EmptyDB()));
}

TEST_F(DatabaseTest, DatabaseOpensAPlainFileAndClonesIt)
{
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(db->Protocol(), u"sqlite"_qs);
    EXPECT_TRUE(db->ConnectionActive());
    EXPECT_TRUE(db->ConnectionEncrypted().isEmpty());
    EXPECT_TRUE(db->ConnectionDirect());
    EXPECT_TRUE(db->Check(TLumDatabasesConnection(u"sqlite"_qs, path, u"inne"_qs)));
    db->setFieldPass(u"pole"_qs);
    // The clone is a connection of its own to the same file. It takes over the field password and
    // the log handler, and remembers its parent.
    auto clone = db->CloneDB(true);
    EXPECT_TRUE(clone->InThread());
    EXPECT_EQ(clone->InheritedFrom(), db.get());
    EXPECT_EQ(clone->FieldPass(), u"pole"_qs);
    EXPECT_TRUE(clone->OnLogEvent() != nullptr);
    db->ExecSQL(u"CREATE TABLE w (a INT)"_qs);
    db->ExecSQL(u"INSERT INTO w VALUES (1)"_qs);
    EXPECT_EQ(clone->CountSQL(u"SELECT count(*) FROM w"_qs), 1);
    EXPECT_TRUE(db->SQLiteChangePassword(QString()));
    // The clone still has the file open: a new password would replace it under the clone.
    EXPECT_THROW(db->SQLiteChangePassword(u"tajne"_qs), EDatabaseError);
    db->Ping(false);
    // The ping is an ordinary logged query, so it appears as the last line.
    EXPECT_EQ(log.back().text, u"SELECT 2+2"_qs);
}

TEST_F(DatabaseTest, DatabaseRefusesWhatItCannotOpen)
{
    // Qt keeps connections in a list by name. A failed open must take its own out again, so the
    // count is compared at the end.
    const int connections = QSqlDatabase::connectionNames().size();
    EXPECT_THROW(TLumDatabase::CreateSQLite(folder + u"/brak/folderu/x.db"_qs, QString()), EDatabaseError);

    // A file that is no database keeps its bytes.
    const QString png = folder + u"/obrazek.db"_qs;
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += QByteArray(2000, 'x');
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    try {
        TLumDatabase::CreateSQLite(png, QString());
        ADD_FAILURE() << "opened a PNG";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(u"nie jest bazą danych SQLite"_qs)) << e.what();
    }
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    EXPECT_THROW(TLumDatabase::CreateRemote(u"nosuchengine"_qs, u"127.0.0.1"_qs, 1, QString(), QString(), QString()),
                 EDatabaseError);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections);
}

TEST_F(DatabaseTest, DatabaseOnAReadOnlyFileReadsAndRefusesWrites)
{
    // Root may write to a file whatever its permission bits, so the refusal can be seen only by an
    // ordinary user.
    TALDRIX_UNPRIVILEGED_ONLY();
    db->ExecSQL(u"CREATE TABLE w (a INT)"_qs);
    db->ExecSQL(u"INSERT INTO w VALUES (1)"_qs);
    // Closes the writable connection first, so the file is next opened under the new permissions.
    db.reset();
    QFile::setPermissions(path, QFile::ReadOwner);
    auto ro = TLumDatabase::CreateSQLite(path, QString());
    EXPECT_EQ(ro->CountSQL(u"SELECT count(*) FROM w"_qs), 1);
    EXPECT_THROW(ro->ExecSQL(u"INSERT INTO w VALUES (2)"_qs), EDatabaseError);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(DatabaseConnection, EmptyDatabaseAnswersEmpty)
{
    TLumDatabase* e = TLumDatabase::EmptyDB();
    EXPECT_FALSE(e->ConnectionActive());
    EXPECT_EQ(e->ExecSQL(u"INSERT INTO t VALUES (1)"_qs), 0);
    // The statement is not run, yet its table name is still taken from the text.
    EXPECT_EQ(e->LastTable(), u"t"_qs);
    auto t = e->GetTable(u"SELECT 1"_qs);
    // A cursor comes back even here, not a null pointer, and it is at its end from the start.
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(e->GetValue(u"SELECT 1"_qs, u"d"_qs), u"d"_qs);
    e->BeginTransaction();
    e->Commit();
    EXPECT_EQ(e->TransactionCount(), 0);
    EXPECT_EQ(e->GetLastInsertRowID(), 0);
}
