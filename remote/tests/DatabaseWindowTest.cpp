// The database window against SQLite files of the test's own: the two states, the SQL text
// rules, queries and changes reported on the results page, rows read in blocks, cells
// written back, and hostile table names.

#include "DatabaseWindowRig.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "remote/database/DatabaseSqlText.h"
#include "storage/database/LumDump.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Shared data for most tests, and their expected numbers rest on it: three users and two orders.
// Users is created before orders, so a list sorted by name differs from creation order, and Ewa's
// last_update is NULL so that the backup test can check that a NULL survives.
const QStringList kShop = {
    QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY, name VARCHAR(50), last_update VARCHAR(20))"),
    QStringLiteral("INSERT INTO users VALUES (1, 'Anna', '2024-01-01'), (2, 'Jan', '2024-02-01'), (3, 'Ewa', NULL)"),
    QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, user_id INTEGER, total INTEGER)"),
    QStringLiteral("INSERT INTO orders VALUES (10, 1, 100), (11, 2, 250)"),
};

// Searches anywhere in the text, so a pattern that must cover the whole message brings its own ^
// and $. The pattern is read as UTF-8 because the messages hold Polish letters.
bool Matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QString::fromUtf8(pattern)).match(text).hasMatch();
}

}  // namespace

TEST(DatabaseWindowText, UsunKomentarzeDropsWholeLineCommentsAndTrims)
{
    // A dropped comment line still leaves its line break, so three comment lines become three
    // empty ones. The text is trimmed before the comments go: "\t#x\rSELECT\t" keeps the empty
    // first line that #x leaves behind. Inner lines keep their blanks, a lone CR or LF also ends a
    // line, every line comes out ending in CRLF, and comments that share a line with SQL, block
    // comments and a single dash stay.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"-- a\n# b\n   -- c", "\r\n\r\n\r\n"},
        {"  SELECT 1  ", "SELECT 1\r\n"},
        {"SELECT 1 -- stays\r\n/* stays */ x", "SELECT 1 -- stays\r\n/* stays */ x\r\n"},
        {"a\n   \nb", "a\r\n   \r\nb\r\n"},
        {"\t#x\rSELECT\t", "\r\nSELECT\r\n"},
        {"-x", "-x\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsunKomentarze(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DatabaseWindowText, OneTableOnlyForAPlainNameWithoutJoinOrList)
{
    // An empty name means the text does not clearly read one table. The rule is strict: a comma in
    // any spacing, a join, a quoted name or a second blank after FROM all give an empty name. In
    // main.users the name stops at the dot and gives "main", which no column's table will match
    // later, so that result is not taken for one table either.
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"SELECT * FROM users", "users"},
        {"select id, name from users where id > 1", "users"},
        {"SELECT * FROM users, orders", ""},
        {"SELECT * FROM users ,orders", ""},
        {"SELECT * FROM users,orders", ""},
        {"SELECT * FROM users LEFT JOIN orders ON 1", ""},
        {"SELECT * FROM users RIGHT JOIN orders ON 1", ""},
        {"SELECT * FROM users INNER JOIN orders ON 1", ""},
        {"SELECT * FROM  users", ""},
        {"SELECT * FROM \"users\"", ""},
        {"SELECT * FROM main.users", "main"},
        {"UPDATE users SET a=1", ""},
        {"SELECT 1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneTableOfText(QString::fromUtf8(c.sql)), QString::fromUtf8(c.table)) << c.sql;
    // The text alone is not enough: every column must come from that table.
    EXPECT_TRUE(ResultFromOneTable(QStringLiteral("users"), {QStringLiteral("users"), QStringLiteral("USERS")}));
    // One column from elsewhere is enough to refuse the whole result; in the check above, only the
    // case of the letters differed.
    EXPECT_FALSE(ResultFromOneTable(QStringLiteral("users"), {QStringLiteral("users"), QStringLiteral("orders")}));
    // An empty origin belongs to a column that no table supplies, such as the upper(name) used in
    // a later test.
    EXPECT_FALSE(ResultFromOneTable(QStringLiteral("users"), {QStringLiteral("users"), QString()}));
    // An empty name from the text rule refuses the result whatever its columns say, so both checks
    // have to agree.
    EXPECT_FALSE(ResultFromOneTable(QString(), {QStringLiteral("users")}));
}

TEST(DatabaseWindowText, TheFirstKeywordDecidesWhatIsAChange)
{
    // Leading blanks and block comments are skipped and case is ignored before the first word is
    // judged. Words further on do not count, so last_update and the literal 'delete ' remain
    // queries. Text with no leading keyword, whether empty or opening with a bracket, is treated
    // as a query too.
    const struct {
        const char* sql;
        bool change;
    } cases[] = {
        {"SELECT last_update FROM users", false},
        {"select 'delete ' from t", false},
        {"UPDATE users SET name='x'", true},
        {"  insert into t values (1)", true},
        {"/* note */ DELETE FROM t", true},
        {"create table t (a int)", true},
        {"DROP TABLE t", true},
        {"alter table t add b int", true},
        {"PRAGMA table_info(t)", false},
        {"WITH x AS (SELECT 1) SELECT * FROM x", false},
        {"", false},
        {"(SELECT 1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsChangeStatement(LumSql::TEngine::SQLite, QString::fromUtf8(c.sql)), c.change) << c.sql;
}

TEST(DatabaseWindow, StartsDisconnectedAndTheProtocolFillsMySqlDefaultsOnly)
{
    DatabaseWindowRig r;
    EXPECT_FALSE(r.DataTabShown());
    EXPECT_EQ(r.w().PC->currentWidget(), r.w().pgPolaczenie);
    EXPECT_FALSE(r.w().btnRozlacz->isEnabled());
    EXPECT_TRUE(r.w().btnPolacz->isEnabled());
    EXPECT_EQ(r.w().lProtokol->currentText(), QStringLiteral("MySQL"));
    EXPECT_EQ(r.w().lPort->text(), QStringLiteral("3306"));
    EXPECT_EQ(r.w().lUzytkownik->text(), QStringLiteral("root"));
    EXPECT_EQ(r.w().lAdres->text(), QStringLiteral("localhost"));
    EXPECT_FALSE(r.w().btnKopia->isEnabled());
    EXPECT_FALSE(r.w().btnOdtworz->isEnabled());

    // Values unlike the MySQL defaults, so that the checks below can tell a kept entry from one
    // filled in again.
    r.w().lAdres->setText(QStringLiteral("db.example.com"));
    r.w().lPort->setText(QStringLiteral("5432"));
    r.w().lProtokol->setCurrentText(QStringLiteral("PostgreSQL"));
    EXPECT_EQ(r.w().lAdres->text(), QStringLiteral("db.example.com"));
    EXPECT_EQ(r.w().lPort->text(), QStringLiteral("5432"));
    EXPECT_TRUE(r.w().lHaslo->isEnabled());
    // An SQLite file takes a password too: the key of its encrypted pages.
    r.w().lHaslo->setText(QStringLiteral("x"));
    r.w().lProtokol->setCurrentText(QStringLiteral("SQLite"));
    EXPECT_TRUE(r.w().lHaslo->isEnabled());
    EXPECT_EQ(r.w().lHaslo->text(), QStringLiteral("x"));
    r.w().lProtokol->setCurrentText(QStringLiteral("MySQL"));
    // Going back to MySQL overwrites the typed address and port with its defaults; the other
    // protocols left them as they were.
    EXPECT_EQ(r.w().lAdres->text(), QStringLiteral("localhost"));
    EXPECT_EQ(r.w().lPort->text(), QStringLiteral("3306"));
    EXPECT_TRUE(r.w().lHaslo->isEnabled());
}

TEST(DatabaseWindow, ConnectsListsTablesAndDisconnectsKeepingTheGrid)
{
    DatabaseWindowRig r;
    const QString path = r.MakeDatabase(kShop);
    r.ConnectSqlite(path);
    ASSERT_TRUE(r.w().LumDB());
    EXPECT_TRUE(r.DataTabShown());
    EXPECT_EQ(r.w().PC->currentWidget(), r.w().pgDane);
    // The statement is typed into the page's own editor: it must be there to see.
    EXPECT_TRUE(r.w().fEdit->Edytor->isVisibleTo(r.w().pgDane));
    // While connected, everything that describes the connection is locked, the password and the
    // profile buttons included, so the fields keep matching the open database.
    for (QWidget* off : std::initializer_list<QWidget*>{r.w().lProtokol, r.w().lAdres, r.w().lPort, r.w().lBaza,
                                                        r.w().btnPolacz, r.w().btnNowy, r.w().btnZapiszProfil,
                                                        r.w().btnZapiszProfilJako, r.w().sProfile, r.w().lHaslo})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(r.w().btnRozlacz->isEnabled());
    QStringList tables;
    for (int i = 0; i < r.w().sTabele->count(); ++i)
        tables << r.w().sTabele->item(i)->text();
    // By name, whatever order the engine keeps them in.
    EXPECT_EQ(tables, (QStringList{QStringLiteral("orders"), QStringLiteral("users")}));

    r.Run(QStringLiteral("SELECT * FROM users"));
    ASSERT_EQ(r.results.RowCount(), 3);
    // Disconnecting closes the database and goes back to the connection page, but the three rows
    // already read stay on the results page.
    r.w().btnRozlaczClick();
    EXPECT_FALSE(r.w().LumDB());
    EXPECT_FALSE(r.DataTabShown());
    EXPECT_EQ(r.w().PC->currentWidget(), r.w().pgPolaczenie);
    EXPECT_TRUE(r.w().btnPolacz->isEnabled());
    EXPECT_FALSE(r.w().btnRozlacz->isEnabled());
    EXPECT_EQ(r.results.RowCount(), 3);
    EXPECT_TRUE(r.results.gridVisible);
}

TEST(DatabaseWindow, AMissingFileIsAnErrorAndNoFileIsMade)
{
    DatabaseWindowRig r;
    // The path lies in the test's own directory and nothing creates it. SQLite by itself may
    // create a missing file on opening, so the window has to refuse first; with a password the
    // outcome differs, as the encrypted file test shows.
    const QString path = r.dir.filePath(QStringLiteral("brak.db"));
    r.ConnectSqlite(path);
    EXPECT_FALSE(r.w().LumDB());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(r.Errors().size(), 1);
    EXPECT_TRUE(r.Errors().front().contains(path));
    EXPECT_FALSE(r.DataTabShown());
    EXPECT_TRUE(r.w().btnPolacz->isEnabled());
    // F9 while disconnected does nothing.
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    r.w().FormKeyDown(&f9);
    // The count of prepared results is still zero, so the key did not even reach the results page.
    EXPECT_EQ(r.results.prepared, 0);
    EXPECT_TRUE(r.documents.statusMessages.isEmpty());
}

TEST(DatabaseWindow, QueriesChangesAndEmptyResultsReportOnTheResultsPage)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kShop));

    r.Run(QStringLiteral("  SELECT id, name FROM users  "));
    EXPECT_EQ(r.results.prepared, 1);
    EXPECT_TRUE(r.results.gridVisible);
    ASSERT_EQ(r.results.RowCount(), 3);
    ASSERT_EQ(r.results.ColumnCount(), 2);
    EXPECT_EQ(r.results.rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
    EXPECT_EQ(r.results.rows->index(2, 1).data().toString(), QStringLiteral("Ewa"));
    // The time differs from run to run, so only its form is checked: digits, a point and exactly
    // two decimals.
    EXPECT_TRUE(Matches(r.LastStatus(), "^Wyników: 3 \\(Czas: \\d+\\.\\d\\d s\\)$")) << r.LastStatus().toStdString();
    EXPECT_EQ(r.results.table, QStringLiteral("users"));

    // A column named like a change is a query all the same.
    r.Run(QStringLiteral("SELECT last_update FROM users"));
    EXPECT_EQ(r.results.RowCount(), 3);
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Wyników: 3 (Czas: ")));

    r.Run(QStringLiteral("SELECT * FROM users WHERE id < 0"));
    EXPECT_TRUE(Matches(r.LastStatus(), "^Brak wyniku \\(Czas: \\d+\\.\\d\\d s\\)$")) << r.LastStatus().toStdString();
    EXPECT_TRUE(r.results.gridVisible);
    EXPECT_EQ(r.results.RowCount(), 0);
    // The text names one plain table, yet with no rows no table is offered for editing.
    EXPECT_TRUE(r.results.table.isEmpty());

    // The comment has a line of its own, so it is dropped before the statement is sent and UPDATE
    // is still recognised as a change. Only id 3 matches, hence one changed row in the message.
    r.Run(QStringLiteral("-- rename\nUPDATE users SET name='Ola' WHERE id=3"));
    EXPECT_TRUE(Matches(r.LastStatus(), "^Zapytanie wykonano, zmienione wiersze: 1 \\(Czas: \\d+\\.\\d\\d s\\)$"))
        << r.LastStatus().toStdString();
    EXPECT_EQ(r.results.RowCount(), 0);
    EXPECT_TRUE(r.results.gridVisible);
    // Read back through the window's own connection, so the change is confirmed in the database
    // and not just in the message.
    EXPECT_EQ(r.w().LumDB()->GetValue(QStringLiteral("SELECT name FROM users WHERE id=3"), {}), QStringLiteral("Ola"));

    // Comments only: nothing for the engine to run, no rows and no error.
    r.Run(QStringLiteral("-- a\n# b"));
    EXPECT_TRUE(r.results.error.isEmpty());
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Brak wyniku (Czas: ")));

    // Direct statements go as typed.
    r.w().mnBezposrednio->setChecked(true);
    r.Run(QStringLiteral("SELECT count(*) FROM orders"));
    EXPECT_EQ(r.results.rows->index(0, 0).data().toString(), QStringLiteral("2"));
}

TEST(DatabaseWindow, EngineErrorsGoToTheMemoAsTextAndTheWindowStaysConnected)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kShop));
    // Three kinds of failure: a syntax error whose text holds markup characters, two statements in
    // one run, and a missing table. Where the wording is left open the expected part is empty,
    // which any message contains.
    const struct {
        const char* sql;
        const char* part;
    } cases[] = {
        {"SELECT * FROM <b>nothing</b>", "<"},
        {"SELECT 1; SELECT 2", ""},
        {"UPDATE nothing SET a=1", "nothing"},
    };
    for (const auto& c : cases) {
        // Both values are set to the opposite of what a failure should leave, so a result carried
        // over from the case before cannot pass for this one.
        r.results.error.clear();
        r.results.gridVisible = true;
        r.Run(QString::fromUtf8(c.sql));
        EXPECT_FALSE(r.results.error.isEmpty()) << c.sql;
        // The engine's own words, often English, follow a sentence that says what failed.
        EXPECT_TRUE(r.results.error.startsWith(QStringLiteral("Polecenie SQL nie zostało wykonane. Komunikat bazy danych:\n")))
            << r.results.error.toStdString();
        EXPECT_TRUE(r.results.error.contains(QString::fromUtf8(c.part))) << r.results.error.toStdString();
        EXPECT_FALSE(r.results.gridVisible) << c.sql;
        // A failed statement reports neither a row count nor a time.
        EXPECT_TRUE(r.LastStatus().isEmpty());
        EXPECT_TRUE(r.w().LumDB());
        EXPECT_TRUE(r.DataTabShown());
    }
    // The next good statement shows its rows again.
    r.Run(QStringLiteral("SELECT * FROM orders"));
    EXPECT_TRUE(r.results.gridVisible);
    EXPECT_EQ(r.results.RowCount(), 2);
}

TEST(DatabaseWindow, HostileTableNamesArePreviewedQuotedAndHarmless)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase({
        QStringLiteral("CREATE TABLE \"a\"\"b\" (id INTEGER PRIMARY KEY, v TEXT)"),
        QStringLiteral("INSERT INTO \"a\"\"b\" VALUES (1, 'q')"),
        QStringLiteral("CREATE TABLE \"x; DROP TABLE t\" (id INTEGER PRIMARY KEY)"),
        QStringLiteral("INSERT INTO \"x; DROP TABLE t\" VALUES (1), (2)"),
        QStringLiteral("CREATE TABLE \"users --\" (id INTEGER PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY)"),
    }));
    // The names as the list shows them, with the single quote mark that SQL writes doubled. Each
    // would do harm if pasted in unquoted: the second would end the SELECT and drop t, and the
    // third would turn the rest of the line into a comment.
    const struct {
        const char* table;
        int rows;
    } cases[] = {{"a\"b", 1}, {"x; DROP TABLE t", 2}, {"users --", 0}};
    for (const auto& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const QList<QListWidgetItem*> items = r.w().sTabele->findItems(table, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << c.table;
        r.w().sTabele->setCurrentItem(items.first());
        r.results.error.clear();
        // The double click handler is called directly. It puts a SELECT for the current item into
        // the editor and runs it, so the test has to wait before looking at the rows.
        r.w().sTabeleDblClick();
        ASSERT_TRUE(r.WaitIdle());
        EXPECT_TRUE(r.results.error.isEmpty()) << r.results.error.toStdString();
        EXPECT_EQ(r.results.RowCount(), c.rows) << c.table;
        EXPECT_TRUE(r.w().fEdit->Edytor->Text().contains(QStringLiteral("LIMIT 10")));
        // A quoted name is no plain name: such a result is not offered for editing.
        EXPECT_TRUE(r.results.table.isEmpty());
    }
    // Table t exists only for this check: it would be gone if the name "x; DROP TABLE t" had been
    // run as SQL.
    EXPECT_TRUE(r.w().LumDB()->TableExists(QStringLiteral("t")));
}

TEST(DatabaseWindow, OnlyAResultOfOneTableIsOfferedForEditing)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kShop));
    // An alias is no obstacle, since the columns of "users u" still come from users. A column from
    // another table, a subquery or a function is enough to refuse. In the last case both names
    // come from users, but each row joins two of its records (1 with 2, 2 with 3), so a changed
    // cell would have no single row to go to.
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"SELECT * FROM users", "users"},
        {"SELECT u.id, u.name FROM users u", "users"},
        {"SELECT users.id, orders.total FROM users JOIN orders ON orders.user_id = users.id", ""},
        {"SELECT * FROM users CROSS JOIN orders", ""},
        {"SELECT * FROM users NATURAL JOIN orders", ""},
        {"SELECT id, (SELECT count(*) FROM orders) FROM users", ""},
        {"SELECT id, upper(name) FROM users", ""},
        {"SELECT * FROM users LEFT JOIN orders ON 1", ""},
        {"SELECT a.id, b.name FROM users a JOIN users b ON b.id = a.id + 1", ""},
    };
    for (const auto& c : cases) {
        r.Run(QString::fromUtf8(c.sql));
        EXPECT_TRUE(r.results.error.isEmpty()) << c.sql << r.results.error.toStdString();
        EXPECT_EQ(r.results.table, QString::fromUtf8(c.table)) << c.sql;
    }
}

TEST(DatabaseWindow, RowsArriveInBlocksAndAreCountedOnceTheEndIsReached)
{
    DatabaseWindowRig r;
    const QString path = r.MakeDatabase({QStringLiteral("CREATE TABLE n (id INTEGER PRIMARY KEY, v TEXT)")});
    {
        // The rows are written over a separate connection that closes with this block, before the
        // window opens the file. The recursive query counts i from 1 to 40000 and stores 'w'
        // followed by i, so any row's content can be worked out from its number.
        auto db = TLumDatabase::CreateSQLite(path, QString());
        db->ExecSQLInline(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i < 40000) "
                                         "INSERT INTO n SELECT i, 'w' || i FROM c"));
    }
    r.ConnectSqlite(path);
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT * FROM n ORDER BY id")));
    DatabaseRowsModel* rows = r.w().Rows();
    ASSERT_TRUE(rows);
    // The total is known only after the last block has been read. Row indexes start at zero, so
    // index 1999 holds id 2000 and its text w2000, and index 39999 holds id 40000.
    EXPECT_EQ(rows->RowCount(), 40000);
    EXPECT_EQ(rows->Text(1999, 1), QStringLiteral("w2000"));
    EXPECT_EQ(rows->Text(39999, 0), QStringLiteral("40000"));
    EXPECT_TRUE(r.LastStatus().startsWith(QStringLiteral("Wyników: 40000 (Czas: "))) << r.LastStatus().toStdString();

    // A statement while rows are still arriving ends their query first.
    r.w().Wykonaj(QStringLiteral("SELECT * FROM n"));
    ASSERT_TRUE(r.Run(QStringLiteral("DELETE FROM n WHERE id > 10")));
    EXPECT_TRUE(r.results.error.isEmpty()) << r.results.error.toStdString();
    EXPECT_EQ(r.w().LumDB()->CountSQL(QStringLiteral("SELECT count(*) FROM n")), 10);
}

TEST(DatabaseWindow, F9InTheEditorRunsItsText)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kShop));
    r.w().fEdit->Edytor->SetText(QStringLiteral("SELECT * FROM orders"));
    quint16 key = 0x78;
    r.w().fEdit->onKeyDown(r.w().fEdit, key, Qt::NoModifier);
    // The handler takes the key code by reference and sets it to zero, which marks the key as
    // used.
    EXPECT_EQ(key, 0);
    ASSERT_TRUE(r.WaitIdle());
    EXPECT_EQ(r.results.RowCount(), 2);
}

TEST(DatabaseWindow, ConnectingToAnotherDatabaseClearsTheRowsOfTheOneBefore)
{
    DatabaseWindowRig r;
    r.ConnectSqlite(r.MakeDatabase(kShop));
    ASSERT_TRUE(r.Run(QStringLiteral("SELECT * FROM users")));
    ASSERT_EQ(r.results.RowCount(), 3);
    r.w().btnRozlaczClick();
    EXPECT_EQ(r.results.RowCount(), 3);
    // The second database gets a file name of its own, apart from the first one in the same
    // directory. Rows kept after disconnecting must not seem to belong to it, so connecting
    // empties the grid and the status while the grid stays visible.
    r.ConnectSqlite(r.MakeDatabase({QStringLiteral("CREATE TABLE other (id INTEGER PRIMARY KEY)")},
                                   QStringLiteral("other.db")));
    ASSERT_TRUE(r.w().LumDB());
    EXPECT_EQ(r.results.RowCount(), 0);
    EXPECT_TRUE(r.results.gridVisible);
    EXPECT_TRUE(r.LastStatus().isEmpty());
}

TEST(DatabaseWindow, SqliteProfileWithAPasswordMakesAnEncryptedFileAndRefusesAWrongOne)
{
    DatabaseWindowRig r;
    // The file does not exist yet. With a password given, connecting creates it, unlike the
    // missing file without one.
    const QString path = r.dir.filePath(QStringLiteral("tajna.db"));
    r.w().lProtokol->setCurrentText(QStringLiteral("SQLite"));
    r.w().lBaza->setText(path);
    r.w().lHaslo->setText(QStringLiteral("Hasło 1"));
    r.w().btnPolaczClick();
    ASSERT_TRUE(r.w().LumDB()) << r.Errors().join(u'\n').toStdString();
    EXPECT_EQ(r.w().LumDB()->ConnectionEncrypted(), QStringLiteral("AES256"));
    ASSERT_TRUE(r.Run(QStringLiteral("CREATE TABLE notatki (id INTEGER PRIMARY KEY, tekst TEXT)")));
    ASSERT_TRUE(r.Run(QStringLiteral("INSERT INTO notatki (tekst) VALUES ('Zażółć')")));
    r.w().btnRozlaczClick();
    // The bytes are read after disconnecting, when the window no longer holds the file open, and
    // are kept for comparison after the refused password.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // A plain SQLite file starts with this 16-byte text, its closing zero included. The length is
    // passed explicitly because QByteArray would otherwise stop at that zero.
    EXPECT_NE(bytes.left(16), QByteArray("SQLite format 3\0", 16));

    r.w().lHaslo->setText(QStringLiteral("złe"));
    r.w().btnPolaczClick();
    EXPECT_FALSE(r.w().LumDB());
    ASSERT_EQ(r.Errors().size(), 1);
    EXPECT_TRUE(r.Errors().front().contains(QStringLiteral("hasło jest nieprawidłowe"))) << r.Errors().front().toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A refused password must leave the file exactly as it was, byte for byte.
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    // The right password still opens the file after the failed attempt, and the Polish letters in
    // both the password and the stored text come through unchanged.
    r.w().lHaslo->setText(QStringLiteral("Hasło 1"));
    r.w().btnPolaczClick();
    ASSERT_TRUE(r.w().LumDB());
    EXPECT_EQ(r.w().LumDB()->GetValue(QStringLiteral("SELECT tekst FROM notatki"), QString()), QStringLiteral("Zażółć"));
}

TEST(DatabaseWindow, BackupWritesADumpThatRestores)
{
    DatabaseWindowRig r;
    const QString path = r.MakeDatabase(kShop);
    r.ConnectSqlite(path);
    ASSERT_TRUE(r.w().LumDB());
    EXPECT_TRUE(r.w().btnKopia->isEnabled());
    // On this SQLite connection only the backup is offered; the restore button stays off, so the
    // dump is restored below without the window.
    EXPECT_FALSE(r.w().btnOdtworz->isEnabled());
    r.w().PC->setCurrentWidget(r.w().pgNarzedzia);
    r.w().btnKopia->click();
    ASSERT_TRUE(r.w().oSaveDialog);
    EXPECT_TRUE(r.w().oSaveDialog->isVisible());
    const QString dump = r.dir.filePath(QStringLiteral("kopia.sql"));
    // No one picks a file in the dialog, so its signal is sent by hand with the path. The backup
    // runs from that signal, and the checks below follow without waiting.
    Q_EMIT r.w().oSaveDialog->fileSelected(dump);
    r.w().oSaveDialog->close();
    EXPECT_TRUE(r.Errors().isEmpty()) << r.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(r.LastStatus().contains(dump));

    // The dump goes into a new, empty database, so whatever is found there can only have come from
    // the dump.
    auto copy = TLumDatabase::CreateSQLite(r.dir.filePath(QStringLiteral("odtworzona.db")), QString());
    copy->Dump()->RestoreFromFile(dump);
    EXPECT_EQ(copy->CountSQL(QStringLiteral("SELECT count(*) FROM users")), 3);
    EXPECT_EQ(copy->GetValue(QStringLiteral("SELECT total FROM orders WHERE id = 11"), QString()), QStringLiteral("250"));
    // Only Ewa has no date. Had the dump written her NULL as an empty string or as a word, this
    // count would be 0.
    EXPECT_EQ(copy->CountSQL(QStringLiteral("SELECT count(*) FROM users WHERE last_update IS NULL")), 1);

    r.w().btnRozlaczClick();
    EXPECT_FALSE(r.w().btnKopia->isEnabled());
}
