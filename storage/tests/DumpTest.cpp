// The dump bound to a connection: a database written as a script and run back into an
// empty one comes back with the same tables, keys, indexes, counters and rows.

#include "EngineFixture.h"

#include "storage/database/LumDump.h"

#include <QRandomGenerator>

namespace {

// The first line names the database and the time: everything after it must match.
QString WithoutHeader(const QString& script) { return script.mid(script.indexOf(u'\n') + 1); }

QByteArray BigBlob(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = char((i * 7 + i / 4099) & 0xff);
    return b;
}

const QString kTricky = QStringLiteral("Zażółć 'cytat' \"i\" back\\slash; -- nie komentarz\nnowa linia");
// Longer than one literal may be on Firebird, within MariaDB's TEXT.
const QString kLongText = QStringLiteral("ąę").repeated(15000);

}  // namespace

class DumpRoundTrip : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == TestEngine::SqlServer)
            GTEST_SKIP() << "the dump does not write SQL Server databases: what it would read from the catalogue "
                            "has no server here to be checked against";
    }

    void TearDown() override
    {
        target.reset();
        if (admin && !targetName.isEmpty())
            admin->ExecSQLInline(QStringLiteral("DROP DATABASE ") + targetName +
                                 (GetParam() == TestEngine::PostgreSQL ? QStringLiteral(" WITH (FORCE)") : QString()));
        EngineTest::TearDown();
    }

    // An empty database of the same engine to restore into.
    TLumDatabase& Target()
    {
        if (!IsServer()) {
            target = TLumDatabase::CreateSQLite(folder + u"/cel.db"_qs, QString());
        } else if (IsFirebird()) {
            const QString file = folder + u"/cel.fdb"_qs;
            EXPECT_TRUE(CopyEmptyFirebird(file));
            target = Reopen(file);
        } else {
            targetName =
                QStringLiteral("taldrix_%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 0, 16);
            admin->ExecSQLInline(QStringLiteral("CREATE DATABASE ") + targetName);
            target = TLumDatabase::CreateRemote(ProtocolOf(GetParam()), server.host, server.port, server.login,
                                                server.password, targetName);
        }
        return *target;
    }

    QString Q(const QString& name) const { return db->QuoteIdentifier(name); }

    // Two tables with quotes and a backslash in their names, a key counter that has run
    // ahead of the rows, a unique key, an index, a foreign key (and on SQLite a trigger).
    // On Firebird the first table is numbered by a generator and a trigger, as this
    // program makes its tables there, the second by an identity column.
    void MakeSchema()
    {
        const QString a = Q(kTable), b = Q(u"dzieci"_qs), idx = Q(u"i'dx"_qs);
        switch (GetParam()) {
        case TestEngine::SQLite:
            db->ExecSQLInline(u"CREATE TABLE "_qs + a +
                              u" (id INTEGER PRIMARY KEY AUTOINCREMENT, tekst TEXT UNIQUE, dane BLOB, kiedy DATETIME, "
                              "ile REAL)"_qs);
            db->ExecSQLInline(u"CREATE TABLE "_qs + b + u" (id INTEGER PRIMARY KEY, rodzic INTEGER REFERENCES "_qs + a +
                              u"(id), uwagi TEXT, kwota NUMERIC(30,10))"_qs);
            db->ExecSQLInline(u"CREATE TRIGGER usun AFTER DELETE ON "_qs + a + u" BEGIN DELETE FROM "_qs + b +
                              u" WHERE rodzic = old.id; SELECT 1; END"_qs);
            break;
        case TestEngine::MariaDB:
            db->ExecSQLInline(u"CREATE TABLE "_qs + a +
                              u" (id INT AUTO_INCREMENT PRIMARY KEY, tekst VARCHAR(200) UNIQUE, dane LONGBLOB, "
                              "kiedy DATETIME, ile DOUBLE) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"_qs);
            db->ExecSQLInline(u"CREATE TABLE "_qs + b + u" (id INT PRIMARY KEY, rodzic INT, uwagi TEXT, kwota NUMERIC(30,10), "
                              "FOREIGN KEY (rodzic) REFERENCES "_qs + a + u"(id)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"_qs);
            break;
        case TestEngine::Firebird:
        case TestEngine::FirebirdServer: {
            const QString generator = Q(kTable + u"_id_seq"_qs);
            db->ExecSQLInline(u"CREATE TABLE "_qs + a +
                              u" (id INTEGER NOT NULL PRIMARY KEY, tekst VARCHAR(200) UNIQUE, dane BLOB SUB_TYPE "
                              "BINARY, kiedy TIMESTAMP, ile DOUBLE PRECISION)"_qs);
            db->ExecSQLInline(u"CREATE GENERATOR "_qs + generator);
            db->ExecSQLInline(u"CREATE TRIGGER a_bi FOR "_qs + a +
                              u" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.id IS NULL) THEN "
                              "NEW.id = GEN_ID("_qs +
                              generator + u", 1); END"_qs);
            db->ExecSQLInline(u"CREATE TABLE "_qs + b + u" (id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                              "rodzic INTEGER REFERENCES "_qs + a + u"(id), uwagi BLOB SUB_TYPE TEXT, kwota NUMERIC(18,4))"_qs);
            break;
        }
        default:
            db->ExecSQLInline(u"CREATE TABLE "_qs + a +
                              u" (id SERIAL PRIMARY KEY, tekst VARCHAR(200) UNIQUE, dane BYTEA, kiedy TIMESTAMP, "
                              "ile DOUBLE PRECISION)"_qs);
            db->ExecSQLInline(u"CREATE TABLE "_qs + b + u" (id INT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                              "rodzic INT REFERENCES "_qs + a + u"(id), uwagi TEXT, kwota NUMERIC(30,10))"_qs);
            break;
        }
        db->ExecSQLInline(u"CREATE INDEX "_qs + idx + u" ON "_qs + a + u" (kiedy)"_qs);
    }

    void Fill(bool big)
    {
        const QString insert =
            u"INSERT INTO "_qs + Q(kTable) + u" (tekst, dane, kiedy, ile) VALUES (?, ?, ?, ?)"_qs;
        db->ExecSQLInline(insert, {kTricky, QByteArray("\0\x01\xff'\\", 5),
                                   QDateTime(QDate(2026, 12, 18), QTime(10, 20, 30)), 1.25});
        db->ExecSQLInline(insert, {QString(u""_qs), QVariant(QMetaType(QMetaType::QByteArray)),
                                   QVariant(QMetaType(QMetaType::QDateTime)), QVariant(QMetaType(QMetaType::Double))});
        db->ExecSQLInline(insert, {QVariant(QMetaType(QMetaType::QString)), big ? BigBlob(BigSize()) : QByteArray("x"),
                                   QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5)), -0.5});
        db->ExecSQLInline(insert, {u"usunięty"_qs, QByteArray(), QVariant(QMetaType(QMetaType::QDateTime)), 0.0});
        db->ExecSQLInline(u"DELETE FROM "_qs + Q(kTable) + u" WHERE tekst = 'usunięty'"_qs);
        // An exact number with more digits than a double keeps, written as digits.
        db->ExecSQLInline(u"INSERT INTO "_qs + Q(u"dzieci"_qs) + u" (id, rodzic, uwagi, kwota) VALUES (5, 1, ?, "_qs +
                              ExactNumber() + u')',
                          {kLongText});
    }

    // A 10 MB BLOB; MariaDB's test server takes packets of 4 MiB and sends no row larger
    // than that, so there the BLOB is 3 MB, still written back in many pieces.
    qsizetype BigSize() const { return GetParam() == TestEngine::MariaDB ? 3 * 1000 * 1000 : 10 * 1024 * 1024; }

    QString ExactNumber() const
    {
        return IsFirebird() ? u"12345678901234.5678"_qs : u"12345678901234567890.0123456789"_qs;
    }

    static inline const QString kTable = QStringLiteral("na\"zwa`\\x");
    std::unique_ptr<TLumDatabase> target;
    QString targetName;
};

TEST_P(DumpRoundTrip, TablesKeysIndexesAndRowsComeBackEqual)
{
    MakeSchema();
    Fill(true);
    const QString file = folder + u"/kopia.sql"_qs;
    ASSERT_TRUE(db->Dump());
    db->Dump()->BackupToFile(file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(written.readAll());
    written.close();

    TLumDatabase& t = Target();
    t.Dump()->RestoreFromFile(file);
    EXPECT_EQ(WithoutHeader(t.Dump()->BackupToString()), WithoutHeader(first));

    const QString a = Q(kTable);
    // The values themselves, which two equal scripts could have lost alike.
    EXPECT_EQ(t.GetValue(u"SELECT tekst FROM "_qs + a + u" WHERE id = 1"_qs, QString()), kTricky);
    EXPECT_EQ(t.CountSQL(u"SELECT count(*) FROM "_qs + a + u" WHERE tekst = ''"_qs), 1);
    EXPECT_EQ(t.CountSQL(u"SELECT count(*) FROM "_qs + a + u" WHERE tekst IS NULL"_qs), 1);
    EXPECT_EQ(t.CountSQL(u"SELECT count(*) FROM "_qs + a + u" WHERE dane IS NULL"_qs), 1);
    auto blob = t.GetAll(u"SELECT dane FROM "_qs + a + u" ORDER BY id"_qs);
    ASSERT_TRUE(blob && blob->RowCount() == 3);
    EXPECT_EQ(blob->FieldAsBlob(0), QByteArray("\0\x01\xff'\\", 5));
    blob->MoveLast();
    EXPECT_TRUE(blob->FieldAsBlob(0) == BigBlob(BigSize()));
    const QString exact = u"SELECT count(*) FROM "_qs + Q(u"dzieci"_qs) + u" WHERE kwota = "_qs + ExactNumber();
    ASSERT_EQ(db->CountSQL(exact), 1) << "the source holds the exact number";
    EXPECT_EQ(t.CountSQL(exact), 1) << "the exact number comes back to its last digit";
    // The key counter goes on where the source's would.
    const QString next = u"INSERT INTO "_qs + a + u" (tekst) VALUES ('następny')"_qs;
    EXPECT_EQ(t.ExecSQL(next), db->ExecSQL(next));
    EXPECT_EQ(t.GetValue(u"SELECT uwagi FROM "_qs + Q(u"dzieci"_qs) + u" WHERE id = 5"_qs, QString()), kLongText);
    if (GetParam() != TestEngine::MariaDB) {
        // The second table numbers its rows itself too (an identity column, or SQLite's row number).
        const QString child = u"INSERT INTO "_qs + Q(u"dzieci"_qs) + u" (rodzic) VALUES (1)"_qs;
        EXPECT_EQ(t.ExecSQL(child), db->ExecSQL(child));
    }
    // The foreign key came back with the rows (SQLite checks them only when asked).
    if (IsServer()) {
        EXPECT_THROW(t.ExecSQLInline(u"INSERT INTO "_qs + Q(u"dzieci"_qs) + u" (id, rodzic) VALUES (9, 999)"_qs),
                     EDatabaseError);
    }
}

TEST_P(DumpRoundTrip, NamedTablesOnlyAndAFailingScriptRestoresNothing)
{
    MakeSchema();
    Fill(false);
    db->Dump()->TableNames = QStringList{u"dzieci"_qs};
    const QString only = db->Dump()->BackupToString();
    EXPECT_TRUE(only.contains(u"dzieci"_qs, Qt::CaseInsensitive));
    EXPECT_FALSE(WithoutHeader(only).contains(u"Zażółć"_qs));
    db->Dump()->TableNames.clear();

    const QStringList statements = TLumDump::SplitScript(db->Dump()->BackupToString(), db->Engine());
    ASSERT_GT(statements.size(), 4);
    struct Broken {
        qsizetype at;
        QString statement;
        QString named;  // what the error must name
    };
    // A statement that fails in the middle of the script; on Firebird also an index that
    // fails only when its transaction commits, after the tables have been committed.
    QList<Broken> cases{{statements.size() / 2, u"INSERT INTO brak_takiej_tabeli VALUES (1)"_qs,
                         u"brak_takiej_tabeli"_qs}};
    if (IsFirebird())
        cases.append({statements.size(), u"CREATE UNIQUE INDEX powtorzone ON "_qs + Q(kTable) + u" COMPUTED BY (1)"_qs,
                      u"POWTORZONE"_qs});
    // The same target each time: a restore that left anything would make the next one
    // fail on a table that exists.
    TLumDatabase& t = Target();
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        QStringList broken = statements;
        broken.insert(c.at, c.statement);
        try {
            t.Dump()->Restore(broken.join(u";\n"_qs) + u';');
            ADD_FAILURE() << "a broken script was restored";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(c.named)) << e.what();
        }
        t.ClearBuffers();
        if (GetParam() == TestEngine::MariaDB)
            return;  // every schema statement commits there: what ran before stays
        EXPECT_FALSE(t.TableExists(kTable));
        EXPECT_FALSE(t.TableExists(u"dzieci"_qs));
    }
}

// The statements of a script: a trigger's body and a Firebird terminator chosen by
// "SET TERM" keep the semicolons inside them.
TEST(DumpScript, SplitsAtTheTerminatorsOutsideTriggerBodies)
{
    struct Case {
        LumSql::TEngine engine;
        QString script;
        QStringList statements;
    };
    const QList<Case> cases{
        {LumSql::TEngine::Firebird,
         u"CREATE TABLE t (a INT);\nSET TERM ^ ;\nCREATE TRIGGER x FOR t AS BEGIN a = 1; b = 2; END^\n"
         "SET TERM ; ^\nINSERT INTO t VALUES ('a;^b');"_qs,
         {u"CREATE TABLE t (a INT)"_qs, u"CREATE TRIGGER x FOR t AS BEGIN a = 1; b = 2; END"_qs,
          u"INSERT INTO t VALUES ('a;^b')"_qs}},
        {LumSql::TEngine::Firebird,
         u"SET TERM !! ;\nEXECUTE BLOCK AS BEGIN x = 1; END!!\nSET TERM ; !!\nSELECT 1 FROM r"_qs,
         {u"EXECUTE BLOCK AS BEGIN x = 1; END"_qs, u"SELECT 1 FROM r"_qs}},
        {LumSql::TEngine::SQLite, u"CREATE TRIGGER x AFTER DELETE ON t BEGIN DELETE FROM u; SELECT 1; END;;SELECT 2"_qs,
         {u"CREATE TRIGGER x AFTER DELETE ON t BEGIN DELETE FROM u; SELECT 1; END"_qs, u"SELECT 2"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLumDump::SplitScript(c.script, c.engine), c.statements) << c.script.toStdString();
}

TALDRIX_ON_EVERY_ENGINE(DumpRoundTrip);
