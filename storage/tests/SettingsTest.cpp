// The settings store on real files: new, reopened, corrupt, unusable and busy ones.

#include "platform/Exception.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/Unprivileged.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/testing/SqliteSleepHook.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The mask drops the file type bits and keeps the permission bits, so a regular file with st_mode
// 0100600 gives 0600. A path that cannot be examined gives 0, which no test here expects, so a
// missing file fails the comparison.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// googletest builds a new fixture for each test, so every test starts with an empty folder and an
// empty app.messages. Stores are locals of the test bodies and are gone before dir removes the
// folder. The messages a store shows the user are read back from app.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder name has a letter outside ASCII, so every path in these tests also checks
        // that file names are encoded properly on their way to SQLite.
        folder = dir.path() + QStringLiteral("/Użytkownik");
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + QStringLiteral("/config.db");
    }

    // The caller owns the handle and must close it. Without SQLITE_OPEN_CREATE a missing file is
    // an error instead of a new empty database, so the store has to have made the file first.
    // EXPECT is used because ASSERT works only in functions returning void.
    sqlite3* OpenRaw(const QString& file)
    {
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
        return h;
    }

    QTemporaryDir dir;
    QString folder;
    QString path;
    FakeAppServices app;
};

}  // namespace

TEST_F(Settings, NewFileHasTablesCounterAndPrivateMode)
{
    {
        // The second argument tells whether this opening counts as a start. The three stores below
        // trace it: the first makes licznik 1, the second raises it to 2, and the third, opened
        // with false, still reads 2.
        TLumConfig c(path, true);
        ASSERT_NE(c.LumDB(), nullptr);
        EXPECT_EQ(c.FileName(), path);
        for (const char* t : {"tx_config", "tx_sqlprofiles", "tx_ftpprofiles", "tx_mru", "tx_last", "tx_clipboards",
                              "tx_lists"})
            EXPECT_TRUE(c.LumDB()->TableExists(QString::fromLatin1(t))) << t;
        EXPECT_EQ(c.GetValueInt(u"global"_qs, u"licznik"_qs, 0), 1);
        // The profile tables keep their password columns, for the layout's sake.
        EXPECT_TRUE(c.LumDB()->FieldExists(u"password"_qs, u"tx_sqlprofiles"_qs));
        EXPECT_TRUE(c.LumDB()->FieldExists(u"password"_qs, u"tx_ftpprofiles"_qs));
        EXPECT_EQ(c.LumDB()->FieldType(u"place"_qs, u"tx_mru"_qs), u"int"_qs);
    }
    // The mode is read once the store has closed. SQLite by itself creates files as 0644 under the
    // common umask 022, so 0600 has to come from the store.
    EXPECT_EQ(modeOf(path), mode_t(0600));
    {
        TLumConfig c(path, true);
        EXPECT_EQ(c.GetValueInt(u"global"_qs, u"licznik"_qs, 0), 2);
    }
    {
        TLumConfig c(path, false);  // not counted
        EXPECT_EQ(c.GetValueInt(u"GLOBAL"_qs, u"Licznik"_qs, 0), 2);
        // The counter is the only row of a new file: raising it updates that row and adds no
        // second one.
        EXPECT_EQ(c.LumDB()->CountSQL(u"SELECT count(*) FROM tx_config"_qs), 1);
    }
    EXPECT_TRUE(app.messages.empty());
    EXPECT_FALSE(QFile::exists(TLumConfig::AttemptFileName(path, 1)));
}

TEST_F(Settings, SectionAndNameIgnoreLetterCase)
{
    TLumConfig c(path);
    c.SetValue(u"Windows"_qs, u"Left"_qs, u"120"_qs);
    EXPECT_EQ(c.GetValue(u"windows"_qs, u"LEFT"_qs, u"x"_qs), u"120"_qs);
    // Writing under another spelling must replace the row, so -5 takes the place of 120. Were the
    // case kept in the table, the count below would be 2.
    c.SetValueInt(u"WINDOWS"_qs, u"left"_qs, -5);
    EXPECT_EQ(c.GetValueInt(u"Windows"_qs, u"Left"_qs, 0), -5);
    EXPECT_EQ(c.LumDB()->GetValue(u"SELECT section || '/' || name FROM tx_config WHERE value='-5'"_qs, QString()),
              u"windows/left"_qs);
    EXPECT_EQ(c.LumDB()->CountSQL(u"SELECT count(*) FROM tx_config WHERE section='windows'"_qs), 1);
    // Only ASCII letters are lowered.
    c.SetValue(u"Ąb"_qs, u"Ż"_qs, u"1"_qs);
    // Both "Ąb" and "ĄB" become "Ąb", since only the B is changed, and meet in one row. "ąb" stays
    // as it is, names another section, and so gets the default.
    EXPECT_EQ(c.GetValue(u"ĄB"_qs, u"Ż"_qs, u"x"_qs), u"1"_qs);
    EXPECT_EQ(c.GetValue(u"ąb"_qs, u"ż"_qs, u"x"_qs), u"x"_qs);
}

TEST_F(Settings, TypedReadsFallBackToTheirDefaults)
{
    TLumConfig c(path);
    c.SetValueBool(u"Search"_qs, u"Cycle"_qs, true);
    EXPECT_EQ(c.GetValue(u"search"_qs, u"cycle"_qs, QString()), u"1"_qs);
    EXPECT_TRUE(c.GetValueBool(u"Search"_qs, u"Cycle"_qs, false));
    c.SetValueBool(u"Search"_qs, u"Cycle"_qs, false);
    EXPECT_EQ(c.GetValue(u"search"_qs, u"cycle"_qs, QString()), u"0"_qs);
    EXPECT_FALSE(c.GetValueBool(u"Search"_qs, u"Cycle"_qs, true));

    // Each text is read with defaults that give a fallback away: true for the bool, 7 for the int.
    // As a bool only "1" is true, and any other stored text is false, not the default. As an int "
    // 12 " loses its blanks and gives 12, while "12a", the empty text and 2147483648, one above
    // the largest 32-bit int, give 7.
    const struct {
        const char16_t* stored;
        bool asBool;
        int asInt;
    } cases[] = {{u"1", true, 1},      {u"true", false, 7},  {u"yes", false, 7}, {u"12a", false, 7},
                 {u" 12 ", false, 12}, {u"-0", false, 0},    {u"", false, 7},    {u"2147483648", false, 7}};
    for (const auto& k : cases) {
        c.SetValue(u"t"_qs, u"v"_qs, QString::fromUtf16(k.stored));
        EXPECT_EQ(c.GetValueBool(u"t"_qs, u"v"_qs, true), k.asBool) << QString::fromUtf16(k.stored).toStdString();
        EXPECT_EQ(c.GetValueInt(u"t"_qs, u"v"_qs, 7), k.asInt) << QString::fromUtf16(k.stored).toStdString();
    }
    // A missing entry differs from an unreadable one: here the bool default does come back,
    // whichever value it has.
    EXPECT_TRUE(c.GetValueBool(u"brak"_qs, u"brak"_qs, true));
    EXPECT_FALSE(c.GetValueBool(u"brak"_qs, u"brak"_qs, false));
    EXPECT_EQ(c.GetValueInt(u"brak"_qs, u"brak"_qs, 15), 15);
    EXPECT_EQ(c.GetValue(u"brak"_qs, u"brak"_qs, u"c:\\"_qs), u"c:\\"_qs);
}

// Windows store their settings through the interface: a batch there is a transaction of
// the file, so a write failing half-way leaves no mix of new and old values behind.
TEST_F(Settings, BatchKeepsAllItsWritesOrNone)
{
    TLumConfig c(path);
    // Writes go through the interface and checks through c. Both are the same object, so the
    // transaction a Batch opens is visible in c.LumDB().
    SettingsStore& store = c;
    store.SetValue(u"Program"_qs, u"A"_qs, u"stary"_qs);
    {
        SettingsStore::Batch batch(store);
        store.SetValue(u"Program"_qs, u"A"_qs, u"nowy"_qs);
        store.SetValueInt(u"Program"_qs, u"B"_qs, 5);
        batch.Commit();
    }
    EXPECT_FALSE(c.LumDB()->InTransaction());
    // A second store on the same file sees only committed data, which proves that the batch
    // reached the file. It is opened with false to leave the counter alone.
    EXPECT_EQ(TLumConfig(path, false).GetValue(u"Program"_qs, u"A"_qs, QString()), u"nowy"_qs);

    // Leaves by an exception with the outer batch uncommitted. Unwinding destroys that batch, and
    // this has to roll back its writes, including those of an inner batch that was already
    // committed.
    const auto failHalfWay = [&](bool nested) {
        SettingsStore::Batch batch(store);
        store.SetValue(u"Program"_qs, u"A"_qs, u"zepsuty"_qs);
        if (nested) {
            SettingsStore::Batch inner(store);
            store.SetValueInt(u"Program"_qs, u"C"_qs, 1);
            inner.Commit();  // the outer batch still decides
        }
        throw Exception(u"dysk pełny"_qs);
    };
    for (const bool nested : {false, true}) {
        // The batch is destroyed before the exception gets here, so the checks that follow see the
        // state after the rollback: A is "nowy" from the earlier commit, not "zepsuty", and C does
        // not exist.
        EXPECT_THROW(failHalfWay(nested), Exception);
        EXPECT_FALSE(c.LumDB()->InTransaction()) << nested;
        EXPECT_EQ(c.GetValue(u"Program"_qs, u"A"_qs, QString()), u"nowy"_qs) << nested;
        EXPECT_EQ(c.GetValueInt(u"Program"_qs, u"B"_qs, 0), 5) << nested;
        EXPECT_EQ(c.GetValue(u"Program"_qs, u"C"_qs, u"brak"_qs), u"brak"_qs) << nested;
    }
}

// A store without a usable file has nothing to keep: a batch on it neither raises nor
// leaves anything behind.
TEST_F(Settings, BatchOnAStoreWithoutFileDoesNothing)
{
    const QString notAFolder = folder + u"/plik"_qs;
    // The temporary QFile creates an empty file and closes it at the end of the statement. A path
    // below a regular file cannot be created, not even by root.
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    TLumConfig c(notAFolder + u"/config.db"_qs, true, TLumConfig::Names::NoAlternatives);
    ASSERT_EQ(c.LumDB(), nullptr);
    // Declared after the store, so it is destroyed first, while the store it was given still
    // exists.
    SettingsStore::Batch batch(c);
    c.SetValue(u"Program"_qs, u"A"_qs, u"x"_qs);
    EXPECT_NO_THROW(batch.Commit());
    EXPECT_EQ(c.GetValue(u"Program"_qs, u"A"_qs, u"brak"_qs), u"brak"_qs);
}

TEST_F(Settings, HostileValuesReadBackByteIdentical)
{
    // The explicit length 11 keeps both zero characters of the "nul" text, one inside and one at
    // the end; without it the text would stop at the first. The last value is a null QString,
    // which compares equal to an empty one, so it has to come back empty and not as "default".
    const QString values[] = {
        QString(300, u'x'),
        QString(5000, u'ł'),
        u"  leading and trailing blanks  "_qs,
        u"line one\r\nline two\nline three\r"_qs,
        u"it's \"quoted\" `back` [br]"_qs,
        u"C:\\Program Files\\Taldrix\\"_qs,
        QString::fromUtf16(u"nul\0inside\0", 11),
        u"\t"_qs,
        u"'); DROP TABLE tx_config; --"_qs,
        u"@#@%/etc/hostname"_qs,
        u"Zażółć gęślą jaźń 😀 \u200f"_qs,
        QString(),
    };
    const QString keys[] = {u"sekcja"_qs, u"it's"_qs, u"a\"b"_qs, u"x' OR '1'='1"_qs, u"back\\slash"_qs};
    {
        TLumConfig c(path);
        int i = 0;
        for (const QString& v : values) {
            // The number makes each pair unique, since 12 values share 5 keys: value 0 goes to
            // section "it's" under the name "sekcja0", value 5 to the same section under
            // "sekcja5". Quotes thus appear in sections and names as well as in values.
            const QString name = keys[i % 5] + QString::number(i);
            c.SetValue(keys[(i + 1) % 5], name, v);
            EXPECT_EQ(c.GetValue(keys[(i + 1) % 5], name, u"default"_qs), v) << i;
            ++i;
        }
        EXPECT_EQ(c.LumDB()->CountSQL(u"SELECT count(*) FROM tx_config"_qs), i + 1);  // and licznik
    }
    // Read back from the file by a new store.
    TLumConfig again(path);
    int i = 0;
    for (const QString& v : values) {
        // Builds section and name by the same formula as the writing loop; the two must be changed
        // together. The separate size check shows at once when a text was cut, for instance at a
        // zero character.
        const QString got = again.GetValue(keys[(i + 1) % 5], keys[i % 5] + QString::number(i), u"default"_qs);
        EXPECT_EQ(got.size(), v.size()) << i;
        EXPECT_EQ(got, v) << i;
        ++i;
    }
}

TEST_F(Settings, CorruptFileIsLeftAndTheNextNameUsed)
{
    QByteArray junk(8192, '\0');
    for (char& b : junk)
        b = char(QRandomGenerator::global()->generate() & 0xff);
    // Sixteen bytes replace sixteen, so the size stays 8192. The fixed start rules out that the
    // random bytes happen to form a valid SQLite header.
    junk.replace(0, 16, QByteArray("Not SQLite here\n"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    const QString next = folder + u"/config1.db"_qs;
    {
        TLumConfig c(path);
        ASSERT_NE(c.LumDB(), nullptr);
        EXPECT_EQ(c.FileName(), next);
        c.SetValue(u"a"_qs, u"b"_qs, u"c"_qs);
        // Two names were tried, but the user gets a single message that holds both the refused
        // path and the one now in use.
        ASSERT_EQ(app.messages.size(), 1u);  // told once
        EXPECT_TRUE(app.messages[0].body.startsWith(u"DERROR"_qs));
        EXPECT_TRUE(app.messages[0].body.contains(path));
        EXPECT_TRUE(app.messages[0].body.contains(next));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);  // the user's file is never overwritten
    EXPECT_EQ(modeOf(next), mode_t(0600));

    // The next start tries config.db first again, and lands on the same fallback.
    app.messages.clear();
    TLumConfig c(path);
    EXPECT_EQ(c.FileName(), next);
    EXPECT_EQ(c.GetValue(u"a"_qs, u"b"_qs, QString()), u"c"_qs);
    // The fallback file has its own counter: 1 from the store above and 2 from this one. A newly
    // created file would give 1 and lose the value "c".
    EXPECT_EQ(c.GetValueInt(u"global"_qs, u"licznik"_qs, 0), 2);
    EXPECT_EQ(app.messages.size(), 1u);
}

TEST_F(Settings, WithoutAnyUsableFileKeepsDefaults)
{
    // The folder is a file: neither config.db nor any numbered name can be made there.
    const QString notAFolder = folder + u"/plik"_qs;
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TLumConfig c(notAFolder + u"/config.db"_qs);
    EXPECT_EQ(c.LumDB(), nullptr);
    // After the last failure FileName() stays at the last name tried. The attempts are config.db
    // and config1.db to config5.db, hence the six names counted in the one message below.
    EXPECT_EQ(c.FileName(), notAFolder + u"/config5.db"_qs);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].body.count(u"/config"_qs), 6);
    EXPECT_EQ(c.GetValue(u"a"_qs, u"b"_qs, u"d"_qs), u"d"_qs);
    EXPECT_EQ(c.GetValueInt(u"a"_qs, u"b"_qs, 3), 3);
    EXPECT_TRUE(c.GetValueBool(u"a"_qs, u"b"_qs, true));
    // With no database a write is dropped without an exception, so callers need no check of their
    // own before storing a setting.
    EXPECT_NO_THROW(c.SetValue(u"a"_qs, u"b"_qs, u"c"_qs));
}

TEST_F(Settings, ReadOnlyFileFallsBack)
{
    // Permission bits do not hold back root, who could still write to the file and the folder
    // below, so the test has a meaning only for an ordinary user.
    TALDRIX_UNPRIVILEGED_ONLY();
    { TLumConfig c(path); }
    QFile::setPermissions(path, QFile::ReadOwner);
    TLumConfig c(path);
    EXPECT_EQ(c.FileName(), folder + u"/config1.db"_qs);
    EXPECT_EQ(app.messages.size(), 1u);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // A read-only folder: nothing can be created there, and nothing is.
    const QString locked = folder + u"/zamknięty"_qs;
    ASSERT_TRUE(QDir().mkdir(locked));
    // Read and execute let the folder be entered and listed, but without write no file can be
    // added to it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    app.messages.clear();
    TLumConfig none(locked + u"/config.db"_qs);
    EXPECT_EQ(none.LumDB(), nullptr);
    EXPECT_EQ(app.messages.size(), 1u);
    EXPECT_TRUE(QDir(locked).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Settings, WaitForAnotherWriterInsteadOfMovingAway)
{
    { TLumConfig first(path); }
    sqlite3* other = OpenRaw(path);
    // BEGIN IMMEDIATE takes the write lock at once, so the store below can read the file but
    // cannot raise its counter until this transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO tx_mru (filename) VALUES ('x')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    bool committed = false;
    {
        // The other writer finishes while this store waits for it.
        SleepHook hook([&] {
            if (!committed)
                committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        });
        TLumConfig c(path);
        EXPECT_GE(SleepHook::Calls(), 1);
        EXPECT_TRUE(committed);
        ASSERT_NE(c.LumDB(), nullptr);
        EXPECT_EQ(c.FileName(), path);
        // The start was counted after the wait: 1 from the first store, 2 from this one. The row
        // counted next is the one the other writer committed meanwhile.
        EXPECT_EQ(c.GetValueInt(u"global"_qs, u"licznik"_qs, 0), 2);
        EXPECT_EQ(c.LumDB()->CountSQL(u"SELECT count(*) FROM tx_mru"_qs), 1);
    }
    sqlite3_close(other);
    EXPECT_TRUE(app.messages.empty());
    EXPECT_FALSE(QFile::exists(folder + u"/config1.db"_qs));
}

TEST_F(Settings, BusyBeyondTheWaitKeepTheFile)
{
    { TLumConfig first(path); }
    sqlite3* other = OpenRaw(path);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO tx_mru (filename) VALUES ('x')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    {
        SleepHook hook(nullptr);  // the whole wait passes at once
        TLumConfig c(path);
        // The store has to try many times before it gives up, and a busy file must not be taken
        // for an unusable one: FileName() stays at config.db.
        EXPECT_GT(SleepHook::Calls(), 10);
        ASSERT_NE(c.LumDB(), nullptr);  // reads still work
        EXPECT_EQ(c.FileName(), path);
        // Still the 1 of the first store, since this start could not write its own count while the
        // lock was held.
        EXPECT_EQ(c.GetValueInt(u"global"_qs, u"licznik"_qs, 0), 1);
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_TRUE(app.messages[0].body.contains(u"zajęty"_qs));
        EXPECT_THROW(c.SetValue(u"a"_qs, u"b"_qs, u"c"_qs), EDatabaseError);  // a write reports it
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(QFile::exists(folder + u"/config1.db"_qs));
}

TEST_F(Settings, OldFileGainsThePlaceColumn)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    // Builds a file with a tx_mru that has no place column and with none of the other tables, then
    // closes it before the store opens it.
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE tx_mru (id INTEGER PRIMARY KEY AUTOINCREMENT,filename VARCHAR(200));"
                           "INSERT INTO tx_mru (filename) VALUES ('a.txt')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    TLumConfig c(path);
    ASSERT_NE(c.LumDB(), nullptr);
    // The old row must get the place 1, not NULL: in SQL a text joined with NULL is NULL, and the
    // result could not be "a.txt:1".
    EXPECT_EQ(c.LumDB()->GetValue(u"SELECT filename || ':' || place FROM tx_mru"_qs, QString()), u"a.txt:1"_qs);
    EXPECT_TRUE(c.LumDB()->TableExists(u"tx_lists"_qs));
}

TEST(SettingsNames, FallbackNamesCarryTheNumberBeforeTheExtension)
{
    EXPECT_EQ(TLumConfig::AttemptFileName(u"/a/config.db"_qs, 0), u"/a/config.db"_qs);
    EXPECT_EQ(TLumConfig::AttemptFileName(u"/a/config.db"_qs, 3), u"/a/config3.db"_qs);
    // Only a dot in the file name starts an extension, so the one in the folder "a.b" is ignored
    // and the number goes to the end. With several dots the last one counts: x.tar.db becomes
    // x.tar2.db.
    EXPECT_EQ(TLumConfig::AttemptFileName(u"/a.b/projekt"_qs, 1), u"/a.b/projekt1"_qs);
    EXPECT_EQ(TLumConfig::AttemptFileName(u"/a/x.tar.db"_qs, 2), u"/a/x.tar2.db"_qs);
}
