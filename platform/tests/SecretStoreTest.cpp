// The password store without a desktop: the sealed file, its refusals of keys that may have
// been read or planted, damaged rows, two writers, and the worker that runs the calls (with
// a keyring of the test's own standing in for the desktop's).

#include "platform/SecretStoreBackends.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/tests/SecretCases.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing file reads as empty, which lets the tampering test compare a removed key before
    // and after like the others.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An existing file is truncated in place and keeps its mode and owner, and a link is written
// through. A file created here gets its mode from the umask.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    // lstat judges a link itself and not its target. The mask keeps the setuid, setgid and sticky
    // bits too, so a comparison with 0600 also fails for 04600. A path that cannot be examined
    // gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QByteArray utf16(const QString& s)
{
    // The string's bytes as they lie in memory, two for each unit: on a little-endian machine "ab"
    // becomes 61 00 62 00. The constructor copies them, so the result does not depend on s.
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// A data folder and a settings folder of their own, as the program has them apart.
struct Folders {
    // Declared first because data and config are built from its path; its destructor removes the
    // whole tree.
    QTemporaryDir root;
    QString data = root.path() + QStringLiteral("/data/");
    QString config = root.path() + QStringLiteral("/config/");
    Folders()
    {
        QDir().mkpath(data);
        QDir().mkpath(config);
        // Left open as a careless earlier version might have: the store closes them.
        ::chmod(QFile::encodeName(data).constData(), 0755);
        ::chmod(QFile::encodeName(config).constData(), 0755);
    }
    // Gives a new backend with each call, so a check made through it reads what is on disk and not
    // what an earlier backend may still hold.
    SecretFileBackend File() const { return SecretFileBackend(data, config); }
    std::unique_ptr<SecretBackend> NewFile() const { return std::make_unique<SecretFileBackend>(data, config); }
    QString Db() const { return data + QStringLiteral("secrets.db"); }
    QString Key() const { return config + QStringLiteral("secrets.key"); }
};

// Reads and changes a row behind the store's back, as a damaged disk or a meddler would.
QByteArray column(const QString& db, const char* name, const QString& account)
{
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &h);
    sqlite3_stmt* s = nullptr;
    // SQLite cannot bind a column name, so it becomes part of the statement; callers pass names
    // written in this file.
    const QByteArray sql = QByteArray("SELECT ") + name + " FROM secrets WHERE account = ?";
    sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
    const QByteArray a = account.toUtf8();
    // Bound as a blob because in SQLite a blob never equals a text, even with the same bytes.
    // Bound as text, the account would match no row.
    sqlite3_bind_blob(s, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    QByteArray value;
    // The bytes belong to the statement and end with its finalizing, so they are copied first. No
    // matching row leaves value empty, which callers can test for.
    if (sqlite3_step(s) == SQLITE_ROW)
        value = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(h);
    return value;
}

// The row is found by its old account even when the account column is the one being changed. An
// UPDATE that matches nothing also ends in SQLITE_DONE, so the caller reads the row with column()
// first to know that it exists.
void setColumn(const QString& db, const char* name, const QString& account, const QByteArray& value)
{
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &h);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QByteArray("UPDATE secrets SET ") + name + " = ? WHERE account = ?";
    sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
    const QByteArray a = account.toUtf8();
    sqlite3_bind_blob(s, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(h);
    sqlite3_finalize(s);
    sqlite3_close(h);
}

// Counts what the store writes to the developer's log, and keeps the lines.
struct LogCapture {
    // Static because Qt takes a plain function pointer as the handler, so the lambda can capture
    // nothing. The constructor empties the list, so one capture is meant to live at a time.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            // A message may come without a category, hence the null test. Lines of other
            // categories are dropped while the capture lives.
            if (c.category && QByteArray(c.category) == "taldrix.secrets")
                lines << m;
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

}  // namespace

// ---- the file ---------------------------------------------------------------------------

TEST(SecretStoreFile, RoundTripsEveryCaseAndKeepsNoPasswordReadable)
{
    Folders f;
    SecretFileBackend file = f.File();
    const auto cases = SecretCases();
    for (const SecretCase& c : cases) {
        // Runs before anything is stored: looking into a store that does not exist yet must answer
        // "none" and must not create the database.
        EXPECT_FALSE(file.Lookup(c.account).found) << c.what;
        EXPECT_FALSE(QFile::exists(f.Db())) << "a lookup made a file: " << c.what;
    }
    for (const SecretCase& c : cases)
        ASSERT_TRUE(file.Store(c.account, SecretText(c.secret)).Ok()) << c.what;
    // A second writing of one account replaces its row.
    ASSERT_TRUE(file.Store(cases[0].account, SecretText(cases[0].secret)).Ok());

    for (const SecretCase& c : cases) {
        // A new backend for each account has to read the key and the row from disk, as a later run
        // of the program would.
        const SecretAnswer a = SecretFileBackend(f.data, f.config).Lookup(c.account);
        ASSERT_TRUE(a.Ok()) << c.what << ": " << a.error.toStdString();
        ASSERT_TRUE(a.found) << c.what;
        EXPECT_EQ(a.secret.Text(), c.secret) << c.what;
    }

    EXPECT_EQ(modeOf(f.Db()), 0600u);
    EXPECT_EQ(modeOf(f.Key()), 0600u);
    // The folders began at 0755, so 0700 shows that the store narrowed them itself.
    EXPECT_EQ(modeOf(f.data), 0700u);
    EXPECT_EQ(modeOf(f.config), 0700u);
    EXPECT_EQ(readAll(f.Key()).size(), SecretFileBackend::kKeySize);

    const QByteArray db = readAll(f.Db());
    const QByteArray key = readAll(f.Key());
    for (const SecretCase& c : cases) {
        // A password of a few bytes could turn up in the database by chance and fail the test for
        // nothing. The size counts UTF-16 units, so five are skipped and six are searched for.
        if (c.secret.size() < 6)
            continue;
        // A leak could be in UTF-8, as text is written out, or in UTF-16, as QString holds it in
        // memory, so both forms are searched for.
        for (const QByteArray& needle : {c.secret.toUtf8(), utf16(c.secret)}) {
            EXPECT_FALSE(db.contains(needle)) << c.what;
            EXPECT_FALSE(key.contains(needle)) << c.what;
        }
    }

    ASSERT_TRUE(file.Remove(cases[1].account).Ok());
    EXPECT_FALSE(file.Lookup(cases[1].account).found);
    EXPECT_TRUE(file.Lookup(cases[2].account).found);
    // Removing an account that was never kept counts as success, so callers need not look it up
    // first.
    EXPECT_TRUE(file.Remove(QStringLiteral("ftp://nobody@nowhere:21")).Ok());
}

// What someone else may have read or planted is not used, and nothing kept is lost: with
// the key file put right again every password opens.
TEST(SecretStoreFile, RefusesKeysThatMayHaveBeenReadOrPlanted)
{
    struct Tampering {
        const char* what;
        std::function<void(const Folders&)> apply;
        // A part of the error that shows which check refused the key: the octal mode, the size
        // found, or a Polish phrase naming the cause.
        const char* inMessage;
    };
    // Each entry spoils one property and leaves the others right, so that the matching check has
    // to catch it. The key replaced by 32 other bytes, for example, has the right size, mode and
    // owner, and only a comparison with what sealed the rows can tell it apart.
    const std::vector<Tampering> tamperings = {
        {"readable by others", [](const Folders& f) { ::chmod(QFile::encodeName(f.Key()).constData(), 0644); },
         "0644"},
        {"group may write", [](const Folders& f) { ::chmod(QFile::encodeName(f.Key()).constData(), 0620); }, "0620"},
        {"truncated",
         [](const Folders& f) {
             const QByteArray k = readAll(f.Key());
             // The key has 32 bytes, so this leaves 31, the number the error must name; the next
             // entry makes 33. Rewriting in place keeps the mode, so the size is all that is
             // wrong.
             writeAll(f.Key(), k.left(31));
         },
         "31"},
        {"one byte longer",
         [](const Folders& f) {
             const QByteArray k = readAll(f.Key());
             writeAll(f.Key(), k + 'x');
         },
         "33"},
        {"replaced by another key", [](const Folders& f) { writeAll(f.Key(), QByteArray(32, 'Z')); },
         "nie pasuje"},
        {"removed", [](const Folders& f) { QFile::remove(f.Key()); }, "Brak pliku klucza"},
        {"a link to a key elsewhere",
         [](const Folders& f) {
             const QString elsewhere = f.root.path() + QStringLiteral("/elsewhere.key");
             // The genuine key moves with its contents and mode, so the link itself is the only
             // thing left to refuse.
             QFile::rename(f.Key(), elsewhere);
             QFile::link(elsewhere, f.Key());
         },
         "dowiązaniem"},
        {"another user's",
         [](const Folders& f) { ASSERT_EQ(::chown(QFile::encodeName(f.Key()).constData(), 65534, 65534), 0); },
         "innego użytkownika"},
    };
    const QString kept = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
    const QString added = FtpAccount(QStringLiteral("ewa"), QStringLiteral("host"), 21);
    for (const Tampering& t : tamperings) {
        if (QByteArray(t.what) == "another user's" && ::geteuid() != 0)
            continue;  // only the administrator can give a file away
        Folders f;
        // The same backend object seals the row and is asked again after the tampering. A key
        // remembered from the first Store would open the row and hide the change, so the key file
        // has to be examined on later calls too.
        SecretFileBackend file = f.File();
        ASSERT_TRUE(file.Store(kept, SecretText(QStringLiteral("tajne-hasło"))).Ok());
        const QByteArray goodKey = readAll(f.Key());
        // The database is compared byte for byte later, which catches an added row as well as a
        // changed one.
        const QByteArray rowsBefore = readAll(f.Db());
        t.apply(f);
        const QByteArray keyAfterTampering = readAll(f.Key());

        const SecretAnswer lookup = file.Lookup(kept);
        EXPECT_FALSE(lookup.found) << t.what;
        EXPECT_TRUE(lookup.error.contains(QString::fromUtf8(t.inMessage))) << t.what << ": " << lookup.error.toStdString();
        const SecretAnswer store = file.Store(added, SecretText(QStringLiteral("drugie-tajne")));
        EXPECT_FALSE(store.Ok()) << t.what;
        EXPECT_TRUE(store.error.contains(QString::fromUtf8(t.inMessage))) << t.what << ": " << store.error.toStdString();
        // The error may be shown or logged, so it must not carry the password that was being
        // stored.
        EXPECT_FALSE(store.error.contains(QStringLiteral("drugie-tajne")));
        // The key is never made anew over rows it sealed, and no row was written.
        EXPECT_EQ(readAll(f.Key()), keyAfterTampering) << t.what;
        EXPECT_EQ(readAll(f.Db()), rowsBefore) << t.what;

        // Removed before it is written: through the link, writeAll() would change the file
        // elsewhere and leave the link in place. The new file's mode comes from the umask, so 0600
        // is set after it.
        QFile::remove(f.Key());
        writeAll(f.Key(), goodKey);
        ::chmod(QFile::encodeName(f.Key()).constData(), 0600);
        const SecretAnswer again = file.Lookup(kept);
        EXPECT_TRUE(again.found) << t.what << ": " << again.error.toStdString();
        EXPECT_EQ(again.secret.Text(), QStringLiteral("tajne-hasło")) << t.what;
    }
}

TEST(SecretStoreFile, DamagedRowGivesNothingAndIsLoggedOnceWithoutThePassword)
{
    struct Damage {
        const char* what;
        const char* column;
        int byte;  // counted from the end when negative
    };
    const std::vector<Damage> damages = {
        {"a bit of the sealed text", "sealed", 2},
        {"a bit of the tag", "sealed", -1},
        {"a bit of the nonce", "nonce", 0},
        {"the row moved to another account", "account", 6},
    };
    const QString account = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
    const QString secret = QStringLiteral("hasło-do-zepsucia");
    for (const Damage& d : damages) {
        Folders f;
        SecretFileBackend file = f.File();
        ASSERT_TRUE(file.Store(account, SecretText(secret)).Ok());
        const QString other = FtpAccount(QStringLiteral("ewa"), QStringLiteral("host"), 21);
        ASSERT_TRUE(file.Store(other, SecretText(QStringLiteral("całe"))).Ok());
        QByteArray value = column(f.Db(), d.column, account);
        ASSERT_FALSE(value.isEmpty()) << d.what;
        value[d.byte < 0 ? value.size() + d.byte : d.byte] ^= 1;
        setColumn(f.Db(), d.column, account, value);
        const QString target = QByteArray(d.column) == "account" ? QString::fromUtf8(value) : account;

        // Installed after the rows are written and damaged, so only messages from the lookups are
        // counted.
        LogCapture log;
        // Both lookups must report the damage, but the log gets one line: repeated reading of a
        // bad row must not fill it.
        for (int i = 0; i < 2; ++i) {
            const SecretAnswer a = file.Lookup(target);
            EXPECT_FALSE(a.found) << d.what;
            EXPECT_TRUE(a.error.contains(QStringLiteral("uszkodzone"))) << d.what << ": " << a.error.toStdString();
        }
        EXPECT_EQ(LogCapture::lines.size(), 1) << d.what;
        for (const QString& line : LogCapture::lines)
            EXPECT_FALSE(line.contains(secret)) << d.what;
        EXPECT_TRUE(file.Lookup(other).found) << "one damaged row spoilt another: " << d.what;
    }
}

// Two threads, each with its own backend, play two programs that start with no key and no
// database. Both may find the key missing at the same moment, and they must still end up with the
// same one.
TEST(SecretStoreFile, TwoProgramsStoringAtOnceShareOneKeyAndLoseNoRow)
{
    Folders f;
    constexpr int kEach = 25;
    const auto writer = [&](const QString& who) {
        SecretFileBackend file(f.data, f.config);  // a connection and key reading of its own
        for (int i = 0; i < kEach; ++i) {
            // The loop number serves as the port, so each writer has 25 accounts of its own, ports
            // 0 to 24, and 50 rows must exist at the end.
            const QString account = FtpAccount(who, QStringLiteral("host"), i);
            const SecretAnswer a = file.Store(account, SecretText(who + QString::number(i)));
            EXPECT_TRUE(a.Ok()) << a.error.toStdString();
        }
    };
    std::thread first(writer, QStringLiteral("pierwszy"));
    std::thread second(writer, QStringLiteral("drugi"));
    first.join();
    second.join();
    // One reader opens the rows of both writers. Had each sealed with a key of its own, half of
    // them would fail here.
    SecretFileBackend file = f.File();
    for (const QString& who : {QStringLiteral("pierwszy"), QStringLiteral("drugi")})
        for (int i = 0; i < kEach; ++i) {
            const SecretAnswer a = file.Lookup(FtpAccount(who, QStringLiteral("host"), i));
            ASSERT_TRUE(a.found) << who.toStdString() << i << ": " << a.error.toStdString();
            EXPECT_EQ(a.secret.Text(), who + QString::number(i));
        }
    // Hidden files are listed too, so a temporary file left over from creating the key would be
    // noticed.
    EXPECT_EQ(QDir(f.config).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("secrets.key")});
}

// ---- account names ------------------------------------------------------------------------

TEST(SecretStoreAccounts, FormsKeepAccountsApart)
{
    struct Form {
        QString account;
        QString expected;
    };
    const std::vector<Form> forms = {
        {FtpAccount(QStringLiteral("jan"), QStringLiteral("Serwer.PL"), 21), QStringLiteral("ftp://jan@serwer.pl:21")},
        {FtpAccount(QStringLiteral("jan@firma"), QStringLiteral("host"), 2121),
         QStringLiteral("ftp://jan%40firma@host:2121")},
        {FtpAccount(QStringLiteral("a:b/c%d"), QStringLiteral("h"), 21), QStringLiteral("ftp://a%3Ab%2Fc%25d@h:21")},
        {FtpAccount(QStringLiteral("łucja\n"), QStringLiteral("h"), 21), QStringLiteral("ftp://łucja%0A@h:21")},
        {DatabaseAccount(QStringLiteral("PostgreSQL"), QStringLiteral("postgres"), QStringLiteral("DB.local"), 5432,
                         QStringLiteral("Sklep")),
         QStringLiteral("postgresql://postgres@db.local:5432/Sklep")},
        {DatabaseAccount(QStringLiteral("sqlite"), {}, {}, 0, QStringLiteral("/home/jan/baza.db")),
         QStringLiteral("sqlite://@:0/%2Fhome%2Fjan%2Fbaza.db")},
    };
    for (const Form& f : forms)
        EXPECT_EQ(f.account, f.expected);
    // A login with "@" must not become another login on another host.
    EXPECT_NE(FtpAccount(QStringLiteral("a@b"), QStringLiteral("c"), 21),
              FtpAccount(QStringLiteral("a"), QStringLiteral("b@c"), 21));

    // An empty result means the account can be used; otherwise the text says what is wrong with
    // it.
    EXPECT_TRUE(SecretAccountProblem(QStringLiteral("ftp://a@b:21")).isEmpty());
    EXPECT_FALSE(SecretAccountProblem({}).isEmpty());
    EXPECT_FALSE(SecretAccountProblem(QStringLiteral("ftp://a") + QChar(u'\0') + QStringLiteral("b@c:21")).isEmpty());
    // 0xD800 is half of a surrogate pair and has no UTF-8 form, so such a name could not be
    // written out and read back unchanged.
    EXPECT_FALSE(SecretAccountProblem(QString(QChar(0xD800)) + QStringLiteral("x")).isEmpty());
}

// ---- the store and its worker -------------------------------------------------------------

namespace {

// The desktop keyring as the test wants it: present or not, refusing (locked, prompt
// dismissed, timed out), or holding a lookup until the store interrupts it.
class FakeKeyring final : public SecretBackend {
public:
    // Shared by the test and the fake, so it outlives each store that is built on it. Both the
    // worker and the test touch it, hence the lock around the accesses while a worker runs.
    struct State {
        std::mutex lock;
        // Used in both directions: a held lookup announces that it is waiting, and Interrupt()
        // wakes it.
        std::condition_variable changed;
        bool available = true;
        // Empty means that calls succeed; otherwise this is the error that Store, Lookup and
        // Remove answer with.
        QString failure;
        bool holdLookups = false;
        bool lookupWaiting = false;
        // Nothing sets this back to false, so after one interruption a held lookup on the same
        // state returns at once.
        bool interrupted = false;
        std::map<QString, QString> items;
        // Counts Store, Lookup and Remove, refused ones included, but not Available, so tests can
        // tell whether the store asked the keyring or answered from memory.
        int calls = 0;
    };
    explicit FakeKeyring(std::shared_ptr<State> state) : F(std::move(state)) {}

    // Does not look at failure: a locked keyring is still present, and the store must report its
    // refusal and not turn to the file.
    bool Available() override
    {
        std::lock_guard<std::mutex> g(F->lock);
        return F->available;
    }
    SecretAnswer Store(const QString& account, const SecretText& secret) override
    {
        std::lock_guard<std::mutex> g(F->lock);
        ++F->calls;
        if (!F->failure.isEmpty())
            return SecretAnswer::Failed(F->failure);
        F->items[account] = secret.Text();
        return {};
    }
    SecretAnswer Lookup(const QString& account) override
    {
        std::unique_lock<std::mutex> g(F->lock);
        ++F->calls;
        if (F->holdLookups) {
            F->lookupWaiting = true;
            F->changed.notify_all();
            // Waiting releases the lock, which lets the test see lookupWaiting and lets
            // Interrupt() in. The condition is tested before sleeping, so an interruption that
            // came earlier is not missed.
            F->changed.wait(g, [&] { return F->interrupted; });
            return SecretAnswer::Failed(QStringLiteral("przerwano"));
        }
        if (!F->failure.isEmpty())
            return SecretAnswer::Failed(F->failure);
        const auto it = F->items.find(account);
        // An unknown account gives a default answer, which is no error and has found false; that
        // is how "none kept" differs from a refusal.
        return it == F->items.end() ? SecretAnswer() : SecretAnswer::Found(SecretText(it->second));
    }
    SecretAnswer Remove(const QString& account) override
    {
        std::lock_guard<std::mutex> g(F->lock);
        ++F->calls;
        if (!F->failure.isEmpty())
            return SecretAnswer::Failed(F->failure);
        F->items.erase(account);
        return {};
    }
    // Comes from another thread while Lookup is waiting. The flag is set under the lock before the
    // waking, so the waiter finds its condition true.
    void Interrupt() override
    {
        std::lock_guard<std::mutex> g(F->lock);
        F->interrupted = true;
        F->changed.notify_all();
    }

private:
    std::shared_ptr<State> F;
};

struct KeyringStore {
    Folders folders;
    std::shared_ptr<FakeKeyring::State> keyring = std::make_shared<FakeKeyring::State>();
    // Declared last and so destroyed first: the worker stops before the folders it writes to are
    // removed.
    std::unique_ptr<BackgroundSecretStore> store;

    explicit KeyringStore(bool available = true)
    {
        keyring->available = available;
        Restart();
    }
    // A new run of the program: nothing learnt before is remembered.
    void Restart()
    {
        // The old store must be gone before the new one is built. Assigning alone would construct
        // the new one first, and for a moment two workers would use the same keyring and file.
        store.reset();
        store = std::make_unique<BackgroundSecretStore>(std::make_unique<FakeKeyring>(keyring), folders.NewFile());
    }
    std::map<QString, QString> Items()
    {
        // Returns a copy made under the lock, so the test can examine it while the worker goes on.
        std::lock_guard<std::mutex> g(keyring->lock);
        return keyring->items;
    }
    int Calls()
    {
        std::lock_guard<std::mutex> g(keyring->lock);
        return keyring->calls;
    }
    void Fail(const QString& failure)
    {
        std::lock_guard<std::mutex> g(keyring->lock);
        keyring->failure = failure;
    }
};

}  // namespace

TEST(SecretStoreWorker, UsesTheKeyringWhenItAnswersElseTheFile)
{
    const QString account = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
    // The same steps run with the keyring present and absent. In each round the password must be
    // in the chosen place and missing from the other, so writing to both would fail too.
    for (const bool keyringRuns : {true, false}) {
        KeyringStore s(keyringRuns);
        EXPECT_TRUE(WaitUntil([&] { return s.store->Backend() != SecretBackendKind::None; }));
        EXPECT_EQ(s.store->Backend(), keyringRuns ? SecretBackendKind::SecretService : SecretBackendKind::File);
        ASSERT_TRUE(StoreIn(*s.store, account, QStringLiteral("hasło")).Ok());
        EXPECT_EQ(s.Items().count(account), keyringRuns ? 1u : 0u);
        EXPECT_EQ(s.folders.File().Lookup(account).found, !keyringRuns);
        EXPECT_EQ(QFile::exists(s.folders.Db()), !keyringRuns) << "the keyring's store made a file";

        s.Restart();
        const SecretAnswer a = LookupIn(*s.store, account);
        ASSERT_TRUE(a.found) << a.error.toStdString();
        EXPECT_EQ(a.secret.Text(), QStringLiteral("hasło"));
        ASSERT_TRUE(RemoveFrom(*s.store, account).Ok());
        EXPECT_TRUE(s.Items().empty());
        EXPECT_FALSE(LookupIn(*s.store, account).found);
    }
}

TEST(SecretStoreWorker, MovesAPasswordFromTheFileIntoTheKeyring)
{
    KeyringStore s;
    const QString inFile = FtpAccount(QStringLiteral("stary"), QStringLiteral("host"), 21);
    const QString both = FtpAccount(QStringLiteral("oba"), QStringLiteral("host"), 21);
    ASSERT_TRUE(s.folders.File().Store(inFile, SecretText(QStringLiteral("z-pliku"))).Ok());
    ASSERT_TRUE(s.folders.File().Store(both, SecretText(QStringLiteral("stare-z-pliku"))).Ok());
    // The rows were written after the first store had started, so a new one is made that meets
    // them with nothing remembered.
    s.Restart();

    const SecretAnswer moved = LookupIn(*s.store, inFile);
    ASSERT_TRUE(moved.found) << moved.error.toStdString();
    EXPECT_EQ(moved.secret.Text(), QStringLiteral("z-pliku"));
    EXPECT_EQ(s.Items()[inFile], QStringLiteral("z-pliku"));
    EXPECT_FALSE(s.folders.File().Lookup(inFile).found) << "the moved password stayed in the file";

    // A new password stored while the keyring runs leaves no older copy in the file.
    ASSERT_TRUE(StoreIn(*s.store, both, QStringLiteral("nowe")).Ok());
    // An old copy left here could come back: if the keyring later lost the item, a lookup would
    // move "stare-z-pliku" into it as if it were current.
    EXPECT_FALSE(s.folders.File().Lookup(both).found);

    // A keyring that answers "none" but refuses to take the password leaves it in the file.
    const QString stays = FtpAccount(QStringLiteral("zostaje"), QStringLiteral("host"), 21);
    ASSERT_TRUE(s.folders.File().Store(stays, SecretText(QStringLiteral("w-pliku"))).Ok());
    // Answers "none" to a lookup but refuses to store, so the move from the file fails halfway.
    // The caller must still get the password, and the file's row may go only after the keyring has
    // accepted it.
    struct RefusingStores final : SecretBackend {
        SecretAnswer Store(const QString&, const SecretText&) override
        {
            return SecretAnswer::Failed(QStringLiteral("zablokowana"));
        }
        SecretAnswer Lookup(const QString&) override { return {}; }
        SecretAnswer Remove(const QString&) override { return {}; }
    };
    BackgroundSecretStore refusing(std::make_unique<RefusingStores>(), s.folders.NewFile());
    const SecretAnswer kept = LookupIn(refusing, stays);
    ASSERT_TRUE(kept.found);
    EXPECT_TRUE(s.folders.File().Lookup(stays).found);
}

TEST(SecretStoreWorker, ARefusingKeyringWritesNothingToTheFileAndIsAskedAgain)
{
    KeyringStore s;
    const QString account = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
    ASSERT_TRUE(StoreIn(*s.store, account, QStringLiteral("pierwsze")).Ok());
    s.Restart();  // nothing remembered: the next lookup must ask the keyring
    s.Fail(QStringLiteral("Baza kluczy pulpitu jest zablokowana"));

    // Taken after the first password is stored, so only the calls from here on are measured.
    const int before = s.Calls();
    const SecretAnswer stored = StoreIn(*s.store, account, QStringLiteral("drugie"));
    EXPECT_FALSE(stored.Ok());
    const SecretAnswer looked = LookupIn(*s.store, account);
    EXPECT_FALSE(looked.found);
    EXPECT_FALSE(looked.Ok());
    EXPECT_FALSE(QFile::exists(s.folders.Db())) << "a refused keyring's password went to the file";

    s.Fail({});
    const SecretAnswer again = LookupIn(*s.store, account);
    // The refused Store and Lookup make two calls, so more than before + 2 needs this last lookup
    // to have reached the keyring as well. A remembered refusal would leave the count at two.
    EXPECT_GT(s.Calls(), before + 2) << "the keyring was not asked again";
    ASSERT_TRUE(again.found);
    EXPECT_EQ(again.secret.Text(), QStringLiteral("pierwsze"));
}

TEST(SecretStoreWorker, KeepsWhatItLearntForTheRunAndForgetsRemovedPasswords)
{
    KeyringStore s;
    const QString account = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
    ASSERT_TRUE(StoreIn(*s.store, account, QStringLiteral("hasło")).Ok());
    // The keyring goes quiet: what this run learnt still answers, without asking it.
    s.Fail(QStringLiteral("zablokowana"));
    const int before = s.Calls();
    const SecretAnswer remembered = LookupIn(*s.store, account);
    ASSERT_TRUE(remembered.found);
    EXPECT_EQ(remembered.secret.Text(), QStringLiteral("hasło"));
    // An unchanged count shows that the answer came from the store's memory; the keyring would
    // have refused.
    EXPECT_EQ(s.Calls(), before);

    s.Fail({});
    // The keyring must work again for this, as a removal has to reach it. The lookup after it
    // fails if either the keyring or the store's memory still holds the password.
    ASSERT_TRUE(RemoveFrom(*s.store, account).Ok());
    EXPECT_FALSE(LookupIn(*s.store, account).found);
}

TEST(SecretStoreWorker, AnswersInCallOrderOnlyToLivingReceiversAndRefusesBadAccounts)
{
    KeyringStore s;
    const QString account = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
    QObject receiver;
    QStringList order;
    // Four calls are queued without waiting. Each lookup must see the Store just before it, giving
    // "1" and then "2"; running them out of order would change either the values or the list.
    s.store->Store(account, QStringLiteral("1"), &receiver, [&](const SecretAnswer&) { order << "store 1"; });
    s.store->Lookup(account, &receiver, [&](const SecretAnswer& a) { order << "lookup " + a.secret.Text(); });
    s.store->Store(account, QStringLiteral("2"), &receiver, [&](const SecretAnswer&) { order << "store 2"; });
    s.store->Lookup(account, &receiver, [&](const SecretAnswer& a) { order << "lookup " + a.secret.Text(); });
    // Holds however fast the worker is, because answers wait for this thread's event loop, which
    // has not run yet.
    EXPECT_TRUE(order.isEmpty()) << "an answer came inside its call";
    {
        // The receiver dies before the event loop runs, so its answer must be dropped. The
        // callback also refers to locals of the test, and the exact list below would show it if it
        // ran.
        auto gone = std::make_unique<QObject>();
        s.store->Lookup(account, gone.get(), [&](const SecretAnswer&) { order << "to a receiver that is gone"; });
    }
    // A null receiver and an empty callback are allowed; the removal still has to happen, which
    // the empty keyring at the end confirms.
    s.store->Remove(account, nullptr, {});  // nobody waits for this one
    const QString withNul = QStringLiteral("ftp://a") + QChar(u'\0') + QStringLiteral("@b:21");
    std::optional<SecretAnswer> refused;
    // Also serves as the end mark: it is the last call, so once its answer is in, the earlier ones
    // have been delivered.
    s.store->Store(withNul, QStringLiteral("x"), &receiver, [&](const SecretAnswer& a) { refused = a; });
    ASSERT_TRUE(WaitUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(order, (QStringList{"store 1", "lookup 1", "store 2", "lookup 2"}));
    EXPECT_FALSE(refused->Ok());
    EXPECT_TRUE(refused->error.contains(QStringLiteral("NUL")));
    EXPECT_TRUE(s.Items().empty());
}

TEST(SecretStoreWorker, GoingAwayCutsAWaitingKeyringShortAndAnswersNoMore)
{
    KeyringStore s;
    {
        std::lock_guard<std::mutex> g(s.keyring->lock);
        s.keyring->holdLookups = true;
    }
    bool answered = false;
    QObject receiver;
    s.store->Lookup(QStringLiteral("ftp://a@b:21"), &receiver, [&](const SecretAnswer&) { answered = true; });
    // Queued behind the held lookup, so it cannot have started when the store is destroyed; it
    // must then be discarded and not carried out.
    s.store->Store(QStringLiteral("ftp://c@d:21"), QStringLiteral("x"), &receiver,
                   [&](const SecretAnswer&) { answered = true; });
    {
        std::unique_lock<std::mutex> g(s.keyring->lock);
        // Waits until the worker is really inside the lookup. Destroying the store earlier might
        // cancel the call while still queued, and no interruption would be tested.
        s.keyring->changed.wait(g, [&] { return s.keyring->lookupWaiting; });
    }
    s.store.reset();  // returns only once the worker has stopped
    // Read without the lock, as the worker that could change it has stopped.
    EXPECT_TRUE(s.keyring->interrupted);
    // Gives an answer already posted to the receiver the chance to arrive, so that answered would
    // show it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(s.Items().empty()) << "a call queued behind the waiting one ran after the store went";
}

// A bus address that accepts the connection and never says a word: the keyring is given up
// at the deadline and the file is used.
TEST(SecretStoreKeyring, ASilentOrMissingMessageBusIsNoKeyring)
{
    QTemporaryDir dir;
    const QByteArray socketPath = QFile::encodeName(dir.path() + QStringLiteral("/bus"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed here, and the copy below leaves the last byte alone, so the path stays terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Connections are never accepted. The kernel still completes them from the backlog, so the
    // client connects and then waits for a reply that does not come, and only its own deadline can
    // end the wait.
    ASSERT_EQ(::listen(listener, 4), 0);
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath);

    SecretServiceBackend keyring(/*busTimeoutMs=*/100);
    EXPECT_FALSE(keyring.Available());
    // Nothing listens at this path, so connecting fails outright; the other kind of dead bus must
    // give the same result.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath + "-none");
    SecretServiceBackend noBus(100);
    EXPECT_FALSE(noBus.Available());

    ::close(listener);
    // The variable is put back for later tests. An unset and an empty variable both read as empty,
    // and both end up unset.
    if (previous.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
}

// The recording fake answers as the real store does, so callers tested against it hold
// with the program's store too.
TEST(SecretStoreWorker, TheFakeAnswersAsTheStoreDoes)
{
    Folders f;
    // With no keyring backend at all, the store must work from the file alone.
    BackgroundSecretStore real(nullptr, f.NewFile());
    FakeSecretStore fake;
    // Creating the fake is enough to make it the store that Secrets() hands out, so code under
    // test reaches it without being given it.
    EXPECT_EQ(&Secrets(), &fake);
    for (SecretStore* store : {static_cast<SecretStore*>(&real), static_cast<SecretStore*>(&fake)}) {
        const QString account = FtpAccount(QStringLiteral("jan"), QStringLiteral("host"), 21);
        bool answered = false;
        QObject receiver;
        // Takes the value of Ok(), so a failed answer leaves it false and the wait below fails the
        // test.
        store->Store(account, QStringLiteral("ząb"), &receiver, [&](const SecretAnswer& a) { answered = a.Ok(); });
        EXPECT_FALSE(answered);
        ASSERT_TRUE(WaitUntil([&] { return answered; }));
        const SecretAnswer found = LookupIn(*store, account);
        ASSERT_TRUE(found.found);
        EXPECT_EQ(found.secret.Text(), QStringLiteral("ząb"));
        EXPECT_FALSE(LookupIn(*store, QStringLiteral("ftp://x@y:21")).found);
        // An empty account must be refused by both; a fake that took it would let a caller's
        // mistake pass its tests.
        EXPECT_FALSE(StoreIn(*store, QString(), QStringLiteral("x")).Ok());
        ASSERT_TRUE(RemoveFrom(*store, account).Ok());
        EXPECT_FALSE(LookupIn(*store, account).found);
    }
    EXPECT_EQ(fake.calls.front().kind, QStringLiteral("store"));
    EXPECT_EQ(fake.calls.front().secret, QStringLiteral("ząb"));
}

TEST(SecretStoreWorker, WithoutARegisteredStoreEveryCallFailsLater)
{
    // Needs no store to be registered, so a fake left registered by an earlier test would stop
    // this one here.
    ASSERT_EQ(Secrets().Backend(), SecretBackendKind::None);
    bool inside = true;
    QObject receiver;
    std::optional<SecretAnswer> answer;
    Secrets().Lookup(QStringLiteral("ftp://a@b:21"), &receiver, [&](const SecretAnswer& a) { answer = a; });
    // Records whether the callback ran before Lookup returned. Even with no store the answer must
    // come later, so callers can rely on one order of events.
    inside = answer.has_value();
    EXPECT_FALSE(inside);
    ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
    // The answer is a failure and not "none kept", so a caller can tell a missing store from a
    // missing password.
    EXPECT_FALSE(answer->Ok());
    EXPECT_FALSE(answer->found);
}
