// Password-protected SQLite files: what lands on the disk, what opens them, what refuses
// them, and a new password for an open file.

#include "DatabaseFixture.h"

#include "storage/database/LumBlockReader.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <sqlite3.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT ends only this helper and marks the test as failed; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The header is 15 characters and a zero byte. The length is given because the array would
// otherwise end before the zero and could not equal the first 16 bytes of a file.
const QByteArray kPlainHeader("SQLite format 3\0", 16);
const QString kPolish = QStringLiteral("Zażółć gęślą jaźń – tajny wiersz");

}  // namespace

// The base fixture provides the folder, a path and db, an open plain database at that path.
// Encrypted files are made beside it, so one test can use both kinds.
class SqliteEncrypted : public DatabaseTest {
protected:
    // An encrypted file with a table of Polish text, a BLOB and a NULL, closed.
    QString MakeEncrypted(const QString& name, const QString& pass, int rows = 3)
    {
        const QString file = folder + u'/' + name;
        auto e = TLumDatabase::CreateSQLite(file, pass);
        EXPECT_EQ(e->ConnectionEncrypted(), u"AES256"_qs);
        e->ExecSQL(u"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, data BLOB, note TEXT)"_qs);
        e->BeginTransaction();
        // Row 0 gets the Polish text followed by "0". The BLOB starts with a zero byte and ends
        // with 0xFF, which is not valid UTF-8, so handling it as text at any point would change
        // it.
        for (int i = 0; i < rows; ++i)
            e->ExecSQL(u"INSERT INTO t (name, data, note) VALUES (?, ?, ?)"_qs,
                       {kPolish + QString::number(i), QByteArray("\0\x01\xff", 3), QVariant()});
        e->Commit();
        return file;
    }

    // Opening alone proves nothing, because SQLite does not read the file until the first
    // statement. The query on sqlite_master forces the first page to be read, and that is where an
    // encrypted file gives SQLITE_NOTADB.
    static int SystemSqliteOpens(const QString& file)
    {
        sqlite3* h = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        return rc;
    }
};

// Adds nothing to its base; googletest names a suite after its fixture, so the password changes
// form a suite of their own.
class SqliteRekey : public SqliteEncrypted {};

TEST_F(SqliteEncrypted, NewFileIsEncryptedAndReopensWithItsPassword)
{
    const QString file = MakeEncrypted(u"nowa.db"_qs, u"Hasło ąę 1"_qs);
    const QByteArray bytes = readAll(file);
    // Checked first, because an empty array would pass the three checks that follow.
    ASSERT_GE(bytes.size(), 1024);
    EXPECT_NE(bytes.left(16), kPlainHeader);
    EXPECT_FALSE(bytes.contains(kPolish.toUtf8()));
    EXPECT_FALSE(bytes.contains("CREATE TABLE"));
    // The system engine, which serves plain files, sees noise.
    EXPECT_EQ(SystemSqliteOpens(file), SQLITE_NOTADB);

    // The same call that creates a missing file opens an existing one and keeps its content: the
    // three rows are still there.
    auto again = TLumDatabase::CreateSQLite(file, u"Hasło ąę 1"_qs);
    EXPECT_EQ(again->ConnectionEncrypted(), u"AES256"_qs);
    auto t = again->GetAll(u"SELECT name, data, note FROM t ORDER BY id"_qs);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->RowCount(), 3);
    EXPECT_EQ(t->GetFields(0), kPolish + u"0"_qs);
    EXPECT_EQ(t->FieldAsBlob(1), QByteArray("\0\x01\xff", 3));
    ASSERT_TRUE(t->ZQ());
    // Looks at the raw value, since as text a NULL could not be told from an empty string.
    EXPECT_TRUE(t->ZQ()->rows[0][2].isNull());
    // A plain file next to it is still served by the system engine.
    EXPECT_TRUE(db->ConnectionEncrypted().isEmpty());
    // SQLite writes the header with the first change, so the table has to exist before the file's
    // first bytes are compared.
    db->ExecSQL(u"CREATE TABLE p (a TEXT)"_qs);
    EXPECT_EQ(readAll(path).left(16), kPlainHeader);
}

TEST_F(SqliteEncrypted, WrongOrMissingPasswordIsRefusedAndLeavesTheFileAlone)
{
    const QString secret = MakeEncrypted(u"tajna.db"_qs, u"dobre"_qs);
    db->ExecSQL(u"CREATE TABLE p (a TEXT)"_qs);
    // Closes the plain file, because an open one would be refused for being in use and not for its
    // password.
    db.reset();
    const struct {
        QString file;
        QString pass;
        const char* why;
    } cases[] = {
        {secret, u"złe"_qs, "wrong password"},
        {secret, u"dobre "_qs + u"x"_qs, "a longer password"},
        {secret, QString(), "encrypted file without a password"},
        {path, u"dobre"_qs, "plain file with a password"},
    };
    // The baseline for the loop: a refused opening must also remove the Qt connection it
    // registered, or the number would grow with each case.
    const int connections = QSqlDatabase::connectionNames().size();
    for (const auto& c : cases) {
        const QByteArray before = readAll(c.file);
        try {
            TLumDatabase::CreateSQLite(c.file, c.pass);
            ADD_FAILURE() << c.why << ": opened";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(u"hasło"_qs)) << c.why << ": " << e.what();
        }
        EXPECT_EQ(readAll(c.file), before) << c.why;
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections) << c.why;
    }
    // The right password still opens it.
    EXPECT_EQ(TLumDatabase::CreateSQLite(secret, u"dobre"_qs)->CountSQL(u"SELECT count(*) FROM t"_qs), 3);
}

TEST_F(SqliteEncrypted, TruncatedFileIsRefusedAndKeptAsItIs)
{
    // With 400 rows the file spans many pages, so the cuts below fall in different places: within
    // the first page, after 1024 bytes, in the middle, and ten bytes before the end.
    const QString whole = MakeEncrypted(u"cała.db"_qs, u"pw"_qs, 400);
    const QByteArray bytes = readAll(whole);
    ASSERT_GT(bytes.size(), 8 * 1024);
    for (const qsizetype size : {qsizetype(100), qsizetype(1024), bytes.size() / 2, bytes.size() - 10}) {
        const QString file = folder + QStringLiteral("/obcięta-%1.db").arg(size);
        writeAll(file, bytes.left(size));
        bool refused = false;
        // The damage may show on opening or only when the pages are read, and either counts as a
        // refusal. Reading the whole table reaches pages that opening does not touch.
        try {
            auto d = TLumDatabase::CreateSQLite(file, u"pw"_qs);
            d->GetAll(u"SELECT * FROM t"_qs);
        } catch (const EDatabaseError& e) {
            refused = true;
            EXPECT_FALSE(e.Message().isEmpty());
        }
        EXPECT_TRUE(refused) << "cut to " << size << " bytes";
        EXPECT_EQ(readAll(file), bytes.left(size)) << "cut to " << size << " bytes";
    }
}

TEST_F(SqliteEncrypted, LayerRunsOnTheEncryptedFileAsOnAPlainOne)
{
    auto e = TLumDatabase::CreateSQLite(folder + u"/warstwa.db"_qs, u"pw"_qs);
    e->ExecSQL(u"CREATE TABLE k (id INTEGER PRIMARY KEY AUTOINCREMENT, n INT, d DATE, r REAL)"_qs);
    // For an INSERT the result is the new row's id, not the number of rows: each statement adds
    // one row, yet the second returns 2.
    EXPECT_EQ(e->ExecSQL(u"INSERT INTO k (n, d, r) VALUES (?, ?, ?)"_qs, {7, u"2026-12-18"_qs, 1.5}), 1);
    EXPECT_EQ(e->ExecSQL(u"INSERT INTO k (n) VALUES (8)"_qs), 2);
    e->BeginTransaction();
    EXPECT_TRUE(e->InTransaction());
    e->ExecSQL(u"DELETE FROM k"_qs);
    e->Rollback();
    EXPECT_FALSE(e->InTransaction());
    // The DELETE was undone, so both rows are back.
    EXPECT_EQ(e->CountSQL(u"SELECT count(*) FROM k"_qs), 2);
    EXPECT_TRUE(e->TableExists(u"k"_qs));
    EXPECT_TRUE(e->FieldExists(u"r"_qs, u"k"_qs));

    auto reader = e->OpenBlockReader(u"SELECT id, n FROM k ORDER BY id"_qs);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->IsSelect());
    EXPECT_EQ(reader->ColCount(), 2);
    // Where the columns come from, which decides whether the grid may edit them.
    ASSERT_TRUE(reader->ResolveOrigins()) << reader->OriginsUnknown().toStdString();
    EXPECT_EQ(reader->ColumnOrigins()[0].table, u"k"_qs);
    EXPECT_TRUE(reader->ColumnOrigins()[0].key);
    EXPECT_EQ(reader->ColumnOrigins()[1].column, u"n"_qs);
    EXPECT_FALSE(reader->ColumnOrigins()[1].key);

    auto t = e->GetAll(u"SELECT n, r FROM k ORDER BY id"_qs);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetFields(0), u"7"_qs);
    EXPECT_THROW(e->ExecSQL(u"INSERT INTO nosuch VALUES (1)"_qs), EDatabaseError);
}

TEST_F(SqliteRekey, NewPasswordEmptyOneDecryptsAndPlainFileGetsOne)
{
    const QString file = MakeEncrypted(u"klucz.db"_qs, u"stare"_qs);
    {
        auto e = TLumDatabase::CreateSQLite(file, u"stare"_qs);
        // The value is kept in the database header, outside any table, so it shows whether a
        // password change carries over more than the rows.
        e->ExecSQL(u"PRAGMA user_version = 42"_qs);
        EXPECT_TRUE(e->SQLiteChangePassword(u"nowe"_qs));
        EXPECT_EQ(e->ConnectionEncrypted(), u"AES256"_qs);
        EXPECT_EQ(e->CDB().Pass(), u"nowe"_qs);
        // The connection goes on, on the re-keyed file.
        e->ExecSQL(u"INSERT INTO t (name) VALUES ('po zmianie')"_qs);
    }
    // The first connection has ended with its block, so the refusal comes from the old password
    // and not from the file being in use.
    EXPECT_THROW(TLumDatabase::CreateSQLite(file, u"stare"_qs), EDatabaseError);
    {
        auto e = TLumDatabase::CreateSQLite(file, u"nowe"_qs);
        // Three rows from MakeEncrypted and the one added after the change.
        EXPECT_EQ(e->CountSQL(u"SELECT count(*) FROM t"_qs), 4);
        EXPECT_EQ(e->GetValueI(u"PRAGMA user_version"_qs, 0), 42);
        // An empty password removes the encryption. The same connection must go on reading, and
        // after it closes the system engine must be able to open the file.
        EXPECT_TRUE(e->SQLiteChangePassword(QString()));
        EXPECT_TRUE(e->ConnectionEncrypted().isEmpty());
        EXPECT_EQ(e->CountSQL(u"SELECT count(*) FROM t"_qs), 4);
    }
    EXPECT_EQ(readAll(file).left(16), kPlainHeader);
    EXPECT_EQ(SystemSqliteOpens(file), SQLITE_OK);

    // The plain file of the fixture gets its first password.
    db->ExecSQL(u"CREATE TABLE p (a TEXT)"_qs);
    db->ExecSQL(u"INSERT INTO p VALUES (?)"_qs, {kPolish});
    EXPECT_TRUE(db->SQLiteChangePassword(u"pierwsze"_qs));
    EXPECT_EQ(db->ConnectionEncrypted(), u"AES256"_qs);
    EXPECT_EQ(db->GetValue(u"SELECT a FROM p"_qs, QString()), kPolish);
    // The connection has to be closed before the file is examined and opened again with its
    // password.
    db.reset();
    EXPECT_NE(readAll(path).left(16), kPlainHeader);
    EXPECT_EQ(TLumDatabase::CreateSQLite(path, u"pierwsze"_qs)->GetValue(u"SELECT a FROM p"_qs, QString()), kPolish);
    // No copy is left behind in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(u"rekey"_qs), QStringList());
}

TEST_F(SqliteRekey, RefusedWhileAnotherConnectionHoldsTheFile)
{
    const QString file = MakeEncrypted(u"wspólna.db"_qs, u"stare"_qs);
    const QByteArray before = readAll(file);
    {
        // Another connection of this program.
        auto e = TLumDatabase::CreateSQLite(file, u"stare"_qs);
        // The clone is a second connection to the same file. A change of key would leave it
        // reading pages with the old one, so the change is refused, and both the stored password
        // and the clone keep working.
        auto other = e->CloneDB(false);
        try {
            e->SQLiteChangePassword(u"nowe"_qs);
            ADD_FAILURE() << "re-keyed under a clone";
        } catch (const EDatabaseError& err) {
            EXPECT_TRUE(err.Message().contains(u"hasło nie zostało zmienione"_qs)) << err.what();
        }
        EXPECT_EQ(e->CDB().Pass(), u"stare"_qs);
        EXPECT_EQ(other->CountSQL(u"SELECT count(*) FROM t"_qs), 3);
    }
    EXPECT_EQ(readAll(file), before);

    // Another program in the middle of a write: refused at once, not waited for.
    db->ExecSQL(u"CREATE TABLE p (a TEXT)"_qs);
    db->ExecSQL(u"INSERT INTO p VALUES ('x')"_qs);
    const QByteArray plain = readAll(path);
    // A separate process is needed: POSIX file locks belong to a process, so a second connection
    // in this one would not act like another program.
    QProcess other;
    other.start(u"sqlite3"_qs, {path});
    ASSERT_TRUE(other.waitForStarted()) << "the sqlite3 program is missing";
    other.write("BEGIN IMMEDIATE;\nINSERT INTO p VALUES ('y');\n.print gotowe\n");
    // Waits up to 30 seconds at a time for a full line. The word is printed after the INSERT, so
    // once it arrives the write lock is surely held and the attempt below cannot come too early.
    while (!other.canReadLine() && other.waitForReadyRead(30000)) {
    }
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("gotowe"));
    try {
        db->SQLiteChangePassword(u"nowe"_qs);
        ADD_FAILURE() << "re-keyed under another program's write";
    } catch (const EDatabaseError& err) {
        EXPECT_TRUE(err.Message().contains(u"używany przez inne połączenie"_qs)) << err.what();
    }
    other.write("ROLLBACK;\n.quit\n");
    other.closeWriteChannel();
    // The process must be gone before the bytes are compared. Its row 'y' was rolled back, which
    // leaves the single row 'x'.
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(readAll(path), plain);
    EXPECT_TRUE(db->ConnectionEncrypted().isEmpty());
    EXPECT_EQ(db->CountSQL(u"SELECT count(*) FROM p"_qs), 1);

    // This program's two engines never hold one file at once: their locks do not see
    // each other.
    EXPECT_THROW(TLumDatabase::CreateSQLite(path, u"nowe"_qs), EDatabaseError);
    // The same rule the other way round: while the encrypted engine holds this file, opening it
    // without a password, as a plain one, is refused.
    auto encrypted = TLumDatabase::CreateSQLite(file, u"stare"_qs);
    EXPECT_THROW(TLumDatabase::CreateSQLite(file, QString()), EDatabaseError);
}
