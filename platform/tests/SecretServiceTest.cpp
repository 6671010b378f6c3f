// The password store against a real desktop keyring: a private message bus with
// gnome-keyring-daemon (scripts/servers/secret_service.sh). What the store keeps must be
// what the desktop's own tools see, and nothing may go to the file while the keyring runs.

#include "platform/SecretStoreBackends.h"
#include "platform/tests/SecretCases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <libsecret/secret.h>

namespace {

// Drives the store with its real backends against a keyring that a script has already started, and
// checks the result from outside through secret-tool. endpoint() reads the bus addresses and the
// keyring password that the script left as key=value lines, and the fixture points the process at
// that bus before a store is made. Tests then go through NewStore(), and lockDefault() locks or
// unlocks the keyring in between. The keyring outlives a single test, so tests that store a
// password remove it again, while the file's folders are new for each test.
std::map<QString, QString> endpoint()
{
    std::map<QString, QString> values;
    QFile f(QStringLiteral(TALDRIX_SERVER_STATE "/secret_service/endpoint"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                values[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    return values;
}

class SecretServiceKeyring : public ::testing::Test {
protected:
    std::map<QString, QString> server = endpoint();
    // Must stay declared before data and config, whose initializers ask it for its path. The
    // folder goes away with the fixture.
    QTemporaryDir folders;
    // The trailing slash matters: FileWritten() appends the file name directly.
    QString data = folders.path() + QStringLiteral("/data/");
    QString config = folders.path() + QStringLiteral("/config/");

    // A skip or a failed ASSERT here keeps the test body from running, so the tests can rely on a
    // bus address being set.
    void SetUp() override
    {
        if (QFile::exists(QStringLiteral(TALDRIX_SERVER_STATE "/secret_service/unavailable")))
            GTEST_SKIP() << "no keyring on this machine";
        // operator[] yields an empty string for an absent key, so a missing endpoint file and a
        // missing "bus" line both stop here.
        ASSERT_FALSE(server[QStringLiteral("bus")].isEmpty()) << "the keyring fixture did not start";
        // Before libsecret first connects: it keeps its connection for the whole process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", server[QStringLiteral("bus")].toUtf8());
        QDir().mkpath(data);
        QDir().mkpath(config);
    }

    std::unique_ptr<BackgroundSecretStore> NewStore()
    {
        // The bus's answer time is not what these tests check: a slow, loaded machine or a
        // sanitizer build may take longer than the program's two seconds.
        auto store = std::make_unique<BackgroundSecretStore>(std::make_unique<SecretServiceBackend>(20000),
                                                             std::make_unique<SecretFileBackend>(data, config));
        // The backend is None until the worker has made its choice, so the kind can be compared
        // only after this wait. These are EXPECTs because an ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(WaitUntil([&] { return store->Backend() != SecretBackendKind::None; }));
        EXPECT_EQ(store->Backend(), SecretBackendKind::SecretService);
        return store;
    }

    // secret-tool, the desktop's own view of the keyring.
    QString SecretTool(const QStringList& arguments)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Passed explicitly, so the tool looks at the fixture's keyring whatever the process
        // environment holds at the time.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), server[QStringLiteral("bus")]);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("secret-tool"), arguments);
        EXPECT_TRUE(tool.waitForFinished(20000));
        // Both streams are joined, so a complaint from the tool shows up in the failure text, and
        // an exact comparison with the result also demands that the tool complained of nothing.
        return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    }

    bool FileWritten() const { return QFile::exists(data + QStringLiteral("secrets.db")); }
};

// The default collection, locked or unlocked again with the keyring's own password the way
// a login does it.
SecretCollection* defaultCollection(SecretService* service)
{
    GError* error = nullptr;
    SecretCollection* c =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    // Null without an error means that the alias names no collection, hence the second text. The
    // caller owns the returned reference and must release it.
    EXPECT_TRUE(c) << (error ? error->message : "no default collection");
    g_clear_error(&error);
    return c;
}

// Locking goes through libsecret; unlocking sends the password over D-Bus, so that no prompt has
// to be answered. The password is used only when lock is false. An ASSERT that fails in here
// leaves this function, not the calling test.
void lockDefault(bool lock, const QString& password)
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    ASSERT_TRUE(service) << (error ? error->message : "");
    SecretCollection* collection = defaultCollection(service);
    ASSERT_TRUE(collection);
    // Borrowed from the service proxy, so it is not released here and is valid only while service
    // is held.
    GDBusConnection* bus = g_dbus_proxy_get_connection(G_DBUS_PROXY(service));
    if (lock) {
        GList* objects = g_list_append(nullptr, collection);
        secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
        // Frees the list's links only; the collection is still needed and is released further
        // down.
        g_list_free(objects);
    } else {
        // A plain session, opened on the connection that then sends the password.
        GVariant* opened = g_dbus_connection_call_sync(
            bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
            "OpenSession", g_variant_new("(sv)", "plain", g_variant_new_string("")), G_VARIANT_TYPE("(vo)"),
            G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
        ASSERT_TRUE(opened) << (error ? error->message : "");
        const gchar* session = nullptr;
        GVariant* output = nullptr;
        // The "&" makes session point into opened, which therefore has to live until the secret is
        // built. output is a reference of its own and is released separately.
        g_variant_get(opened, "(v&o)", &output, &session);
        const QByteArray pw = password.toUtf8();
        // The four parts are session, parameters, value and content type; a plain session has no
        // parameters, so the second is an empty byte array. The value starts as a floating
        // reference that the "@" in the call below takes over, so it needs no unref.
        GVariant* secret = g_variant_new(
            "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
            g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pw.constData(), gsize(pw.size()), 1), "text/plain");
        GVariant* unlocked = g_dbus_connection_call_sync(
            bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
            "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
            g_variant_new("(o@(oayays))", g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection)), secret), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
        // Null after a failed call; the reason is then in error and is reported below, where both
        // branches meet.
        if (unlocked)
            g_variant_unref(unlocked);
        g_variant_unref(output);
        g_variant_unref(opened);
    }
    EXPECT_FALSE(error) << (error ? error->message : "");
    g_clear_error(&error);
    // The collection object learns its new state from the keyring's signals.
    g_object_unref(collection);
    collection = defaultCollection(service);
    EXPECT_EQ(bool(secret_collection_get_locked(collection)), lock);
    g_object_unref(collection);
    g_object_unref(service);
}

}  // namespace

TEST_F(SecretServiceKeyring, KeepsEveryCaseWhereTheDesktopSeesItAndWritesNoFile)
{
    const auto cases = SecretCases();
    {
        // This store ends with the block. A store remembers what it was given, so only a second
        // one proves that the passwords reached the keyring.
        auto store = NewStore();
        for (const SecretCase& c : cases) {
            const SecretAnswer a = StoreIn(*store, c.account, c.secret);
            ASSERT_TRUE(a.Ok()) << c.what << ": " << a.error.toStdString();
        }
    }
    // A new run asks the keyring itself.
    auto store = NewStore();
    for (const SecretCase& c : cases) {
        const SecretAnswer a = LookupIn(*store, c.account);
        ASSERT_TRUE(a.found) << c.what << ": " << a.error.toStdString();
        EXPECT_EQ(a.secret.Text(), c.secret) << c.what;
    }
    const QString listed = SecretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("account"),
                                       cases[0].account});
    EXPECT_TRUE(listed.contains(QStringLiteral("schema = Taldrix"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("label = Taldrix: ") + cases[0].account)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("attribute.kind = ftp"))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("secret = ") + cases[0].secret)) << listed.toStdString();
    EXPECT_TRUE(SecretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("account"),
                            cases[1].account})
                    .contains(QStringLiteral("attribute.kind = mysql")));
    // Checked after all the writes and lookups, so neither of them may have created the database.
    EXPECT_FALSE(FileWritten());

    for (const SecretCase& c : cases)
        ASSERT_TRUE(RemoveFrom(*store, c.account).Ok()) << c.what;
    // Both the schema and the label contain this word, so its absence means that the search no
    // longer finds the item.
    EXPECT_FALSE(SecretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("account"),
                             cases[0].account})
                     .contains(QStringLiteral("Taldrix")));
    EXPECT_FALSE(LookupIn(*NewStore(), cases[0].account).found);
}

TEST_F(SecretServiceKeyring, MovesAPasswordOfTheFileIntoTheKeyring)
{
    const QString account = FtpAccount(QStringLiteral("przeniesiony"), QStringLiteral("host"), 21);
    // Written by a file backend alone, before a store exists, so the keyring has not heard of the
    // password. The store's lookup must then find it in the file, hand it to the keyring and
    // delete the file's row.
    ASSERT_TRUE(SecretFileBackend(data, config).Store(account, SecretText(QStringLiteral("z-pliku-😀"))).Ok());
    auto store = NewStore();
    const SecretAnswer a = LookupIn(*store, account);
    ASSERT_TRUE(a.found) << a.error.toStdString();
    EXPECT_EQ(a.secret.Text(), QStringLiteral("z-pliku-😀"));
    EXPECT_EQ(SecretTool({QStringLiteral("lookup"), QStringLiteral("account"), account}),
              QStringLiteral("z-pliku-😀"));
    EXPECT_FALSE(SecretFileBackend(data, config).Lookup(account).found);
    EXPECT_TRUE(RemoveFrom(*store, account).Ok());
}

// Locked with no one to answer its unlock prompt, the keyring refuses; nothing goes to the
// file instead, and once it is unlocked the next call succeeds.
TEST_F(SecretServiceKeyring, ALockedKeyringRefusesWritesNothingElsewhereAndIsAskedAgain)
{
    const QString account = FtpAccount(QStringLiteral("zamek"), QStringLiteral("host"), 21);
    auto store = NewStore();
    ASSERT_TRUE(StoreIn(*store, account, QStringLiteral("przed")).Ok());
    // The next store starts with no memory of "przed", so its lookup has to go to the locked
    // keyring.
    store.reset();
    lockDefault(true, {});
    store = NewStore();
    const SecretAnswer stored = StoreIn(*store, account, QStringLiteral("po"));
    // Both answers are collected first and judged after the unlocking: an ASSERT that failed in
    // between would end the test and leave the keyring locked for the tests that follow.
    const SecretAnswer looked = LookupIn(*store, account);
    lockDefault(false, server[QStringLiteral("password")]);

    EXPECT_FALSE(stored.Ok());
    EXPECT_TRUE(stored.error.contains(QStringLiteral("zablokowana"))) << stored.error.toStdString();
    EXPECT_FALSE(looked.found);
    // found is false for a password that was never kept as well; only a failed answer tells the
    // caller that the keyring could not be read.
    EXPECT_FALSE(looked.Ok()) << "a locked keyring answered as if nothing were kept";
    EXPECT_FALSE(FileWritten());

    // Asked through the same store that was refused, so the refusal must not have been remembered.
    // The value is still "przed", because the refused write of "po" changed nothing.
    const SecretAnswer again = LookupIn(*store, account);
    ASSERT_TRUE(again.found) << again.error.toStdString();
    EXPECT_EQ(again.secret.Text(), QStringLiteral("przed"));
    EXPECT_TRUE(RemoveFrom(*store, account).Ok());
}

TEST_F(SecretServiceKeyring, ABusWithoutAKeyringMeansTheFile)
{
    // SetUp sets the variable afresh for each test, so this change does not carry over to the next
    // one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", server[QStringLiteral("bare_bus")].toUtf8());
    SecretServiceBackend keyring(20000);
    EXPECT_FALSE(keyring.Available());
}
