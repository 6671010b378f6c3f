// The project file on real files, read back with SQLite itself: properties and their
// defaults, the home file, the documents to reopen, unusable files, and the FTP password
// that moves from the file into the secret store.

#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumConfig.h"
#include "storage/testing/SqliteProbe.h"
#include "storage/testing/SqliteSleepHook.h"
#include "workspace/ProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Some cases set their file up through the probe as well, so it opens the file for writing.
QString Sql(const QString& file, const QString& query)
{
    return SqliteProbe::Sql(file, query, SqliteProbe::Open::ReadWrite);
}

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Root passes every file mode; for a read-only file to mean anything the test thread gives
// up that power for a while (capabilities are per thread, and SQLite's I/O runs on it).
class WithoutFileModeOverride {
public:
    WithoutFileModeOverride()
    {
        syscall(SYS_capget, &FHeader, FSaved);
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &FHeader, reduced);
    }
    ~WithoutFileModeOverride() { syscall(SYS_capset, &FHeader, FSaved); }

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
};

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Mój projekt.tx3"));
    }

    void TearDown() override
    {
        // A project is never moved to another name, whatever happened to it.
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*1.tx3")}, QDir::Files).isEmpty());
        EXPECT_TRUE(app.messages.empty());
    }

    std::unique_ptr<TProjectFile> OpenProject()
    {
        QString error;
        auto project = TProjectFile::Open(path, error);
        EXPECT_TRUE(project) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        return project;
    }

    // A new project file as the wizard leaves it, then `setup` run on it by SQLite.
    void MakeProject(const QString& setup = {})
    {
        { OpenProject(); }
        if (!setup.isEmpty()) {
            ASSERT_EQ(Sql(path, setup), QString());
        }
    }

    // Runs one call of the secret store's kind and turns the event loop until it answers.
    SecretAnswer Answer(const std::function<void(QObject*, SecretCallback)>& call)
    {
        QObject receiver;
        std::optional<SecretAnswer> got;
        call(&receiver, [&](const SecretAnswer& a) { got = a; });
        for (int i = 0; i < 50 && !got; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(got);
        return got.value_or(SecretAnswer::Failed(QStringLiteral("no answer")));
    }

    QTemporaryDir dir;
    QString path;
    FakeAppServices app;
    FakeSecretStore secrets;
};

const QString kRows = QStringLiteral("SELECT section || '/' || name || '=' || value FROM tx_config ORDER BY id");

TEST_F(ProjectFile, EdgeCasesAsTheFileShowsThem)
{
    const struct {
        const char* label;
        QString setup;  // SQL run on a new project file
        std::function<void(TProjectFile&)> act;
        QString check;  // SQL run on the file afterwards
        QString expected;
    } cases[] = {
        {"a template without folders, files or run keeps three rows and the rest reads as defaults",
         {},
         [](TProjectFile& p) {
             p.SetValue(ProjectKey::Name, QStringLiteral("Strona firmy"));
             p.SetIntValue(ProjectKey::Type, 1);
             EXPECT_EQ(p.Value(ProjectKey::FtpPort), QStringLiteral("21"));
             EXPECT_FALSE(p.BoolValue(ProjectKey::FtpPassive));
             EXPECT_TRUE(p.BoolValue(ProjectKey::CompileHome));
             EXPECT_EQ(p.Value(ProjectKey::Description), QString());
             EXPECT_EQ(p.HomeFile(QStringLiteral("/p/x.tx3")), QString());
         },
         kRows,
         // Opened twice: by the wizard and here.
         QStringLiteral("global/licznik=2\nhome/name=Strona firmy\nhome/type=1")},
        {"a type out of the list shows none and is saved as -1",
         QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('home', 'type', '7')"),
         [](TProjectFile& p) {
             EXPECT_EQ(p.IntValue(ProjectKey::Type), 7);
             EXPECT_EQ(p.ProjectType(), -1);
             p.SetIntValue(ProjectKey::Type, p.ProjectType());
         },
         QStringLiteral("SELECT value FROM tx_config WHERE section = 'home' AND name = 'type'"), QStringLiteral("-1")},
        {"a home file beginning with / is used unchanged",
         QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('files', 'home', '/home/u/index.html')"),
         [](TProjectFile& p) {
             EXPECT_EQ(p.HomeFile(QStringLiteral("/p/projekt.tx3")), QStringLiteral("/home/u/index.html"));
         },
         QStringLiteral("SELECT value FROM tx_config WHERE name = 'home'"), QStringLiteral("/home/u/index.html")},
        {"a bare home file resolves against the project's folder or address",
         QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('files', 'home', 'index.html')"),
         [this](TProjectFile& p) {
             EXPECT_EQ(p.HomeFile(path), dir.filePath(QStringLiteral("index.html")));
             EXPECT_EQ(p.HomeFile(QStringLiteral("ftp://jan@serwer.pl/www/strona.tx3")),
                       QStringLiteral("ftp://jan@serwer.pl/www/index.html"));
         },
         QStringLiteral("SELECT value FROM tx_config WHERE name = 'home'"), QStringLiteral("index.html")},
        {"a home file on a server is used unchanged",
         QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('files', 'home', 'ftp://jan@serwer.pl/a.php')"),
         [](TProjectFile& p) {
             EXPECT_EQ(p.HomeFile(QStringLiteral("/p/projekt.tx3")), QStringLiteral("ftp://jan@serwer.pl/a.php"));
         },
         QStringLiteral("SELECT value FROM tx_config WHERE name = 'home'"), QStringLiteral("ftp://jan@serwer.pl/a.php")},
        {"a description of several lines keeps its CR LF, and its length",
         {},
         [](TProjectFile& p) {
             const QString text = QStringLiteral("Zlecenie: sklep\r\nTermin: marzec\r\n") + QString(1967, u'ż');
             ASSERT_EQ(text.size(), 2000);
             p.SetValue(ProjectKey::Description, text);
             EXPECT_EQ(p.Value(ProjectKey::Description), text);
         },
         QStringLiteral("SELECT length(value), instr(value, 'sklep' || char(13, 10) || 'Termin') > 0 FROM tx_config "
                        "WHERE name = 'description'"),
         QStringLiteral("2000|1")},
        {"section and name ignore letter case on writing and reading",
         QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('compiler', 'compilehome', '0')"),
         [](TProjectFile& p) {
             EXPECT_FALSE(p.BoolValue(ProjectKey::CompileHome));
             p.Config().SetValue(QStringLiteral("FTP"), QStringLiteral("UserName"), QStringLiteral("jan"));
             EXPECT_EQ(p.Value(ProjectKey::FtpUsername), QStringLiteral("jan"));
             p.SetBoolValue(ProjectKey::CompileHome, true);
         },
         QStringLiteral("SELECT section || '/' || name || '=' || value FROM tx_config WHERE section <> 'global' "
                        "ORDER BY id"),
         QStringLiteral("compiler/compilehome=1\nftp/username=jan")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path);
        MakeProject(c.setup);
        {
            auto project = OpenProject();
            ASSERT_TRUE(project);
            c.act(*project);
        }
        EXPECT_EQ(Sql(path, c.check), c.expected);
    }
}

TEST_F(ProjectFile, BadValuesReadAsDefaultsAndHomeFilesAsPathsInTheFolder)
{
    const QString folder = dir.path() + u'/';
    const struct {
        const char* section;
        const char* name;
        QString stored;
        std::function<QString(TProjectFile&)> read;
        QString expected;
    } cases[] = {
        {"home", "type", QStringLiteral("7"), [](TProjectFile& p) { return QString::number(p.ProjectType()); }, "-1"},
        {"home", "type", QStringLiteral("x"), [](TProjectFile& p) { return QString::number(p.ProjectType()); }, "-1"},
        {"home", "type", QStringLiteral(" 2"), [](TProjectFile& p) { return QString::number(p.ProjectType()); }, "2"},
        {"ftp", "passive", QStringLiteral("true"),
         [](TProjectFile& p) { return QString::number(p.BoolValue(ProjectKey::FtpPassive)); }, "0"},
        {"global", "licznik", QStringLiteral("dużo"),
         [](TProjectFile& p) { return QString::number(p.IntValue(ProjectKey::Licznik)); }, "0"},
        {"files", "home", QString(), [this](TProjectFile& p) { return p.HomeFile(path); }, QString()},
        {"files", "home", QStringLiteral("a"), [this](TProjectFile& p) { return p.HomeFile(path); }, folder + "a"},
        {"files", "home", QStringLiteral("/"), [this](TProjectFile& p) { return p.HomeFile(path); }, "/"},
        {"files", "home", QStringLiteral("..\\x"), [this](TProjectFile& p) { return p.HomeFile(path); },
         QDir::cleanPath(folder + "../x")},
        {"files", "home", QStringLiteral("strony\\index.html"), [this](TProjectFile& p) { return p.HomeFile(path); },
         folder + "strony/index.html"},
        // Not an absolute path here: a file of that name in the project's folder.
        {"files", "home", QStringLiteral("C:\\x"), [this](TProjectFile& p) { return p.HomeFile(path); },
         folder + "C:/x"},
        {"files", "home", QStringLiteral("index.html"),
         [](TProjectFile& p) { return p.HomeFile(QStringLiteral("projekt.tx3")); }, "index.html"},
    };
    MakeProject();
    auto project = OpenProject();
    ASSERT_TRUE(project);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.name + " = " + c.stored.toStdString());
        project->Config().SetValue(QString::fromLatin1(c.section), QString::fromLatin1(c.name), c.stored);
        EXPECT_EQ(c.read(*project), c.expected);
    }
}

TEST_F(ProjectFile, DocumentsToOpenNewestFirst)
{
    const struct {
        const char* label;
        QString setup;
        QList<SavedDocument> expected;
    } cases[] = {
        {"rows with their tab sets",
         QStringLiteral("INSERT INTO tx_last (filename, place) VALUES ('/p/a.html', 0), ('/p/b.css', 1), "
                        "('', 0), ('/p/c.js', 0)"),
         {{QStringLiteral("/p/c.js"), 0}, {QStringLiteral("/p/b.css"), 1}, {QStringLiteral("/p/a.html"), 0}}},
        {"a table of fewer than three columns puts everything in the first set",
         QStringLiteral("DROP TABLE tx_last; CREATE TABLE tx_last (id INTEGER PRIMARY KEY, filename varchar(200)); "
                        "INSERT INTO tx_last (filename) VALUES ('/p/a.html'), ('/p/b.css')"),
         {{QStringLiteral("/p/b.css"), 0}, {QStringLiteral("/p/a.html"), 0}}},
        {"a table that cannot be read gives none",
         QStringLiteral("DROP TABLE tx_last; CREATE TABLE tx_last (filename varchar(200), place int); "
                        "INSERT INTO tx_last VALUES ('/p/a.html', 0)"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path);
        MakeProject(c.setup);
        auto project = OpenProject();
        ASSERT_TRUE(project);
        EXPECT_EQ(project->DocumentsToOpen(), c.expected);
    }
}

TEST_F(ProjectFile, UnusableFilesAreRefusedAndLeftAsTheyWere)
{
    const struct {
        const char* label;
        std::function<void()> make;
        // Holds the file while it is opened; what it returns undoes that.
        std::function<std::function<void()>()> hold;
        QString reason;
    } cases[] = {
        {"no SQLite file",
         [this] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray("<?xml version=\"1.0\"?>\n<projekt/>\n").repeated(200));
         },
         [] { return std::function<void()>([] {}); }, QStringLiteral("nie jest bazą danych SQLite")},
        {"held by another program's exclusive transaction", [this] { MakeProject(); },
         [this] {
             sqlite3* other = nullptr;
             sqlite3_open(QFile::encodeName(path).constData(), &other);
             EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
             auto hook = std::make_shared<SleepHook>(nullptr);  // the wait passes at once
             return std::function<void()>([other, hook] {
                 EXPECT_GT(SleepHook::Calls(), 10);
                 sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(other);
             });
         },
         QStringLiteral("zajęty")},
        {"read-only",
         [this] {
             MakeProject();
             QFile::setPermissions(path, QFile::ReadOwner);
         },
         [] {
             auto drop = std::make_shared<WithoutFileModeOverride>();
             return std::function<void()>([drop] {});
         },
         QStringLiteral("readonly")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
        c.make();
        const QByteArray before = Bytes(path);
        QString error;
        {
            auto release = c.hold();
            EXPECT_FALSE(TProjectFile::Open(path, error));
            release();
        }
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Mój projekt.tx3")});
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A file from elsewhere that puts a view or a trigger with a recursive query in place of a
// settings table. The recursion stops at a million rows only so that a program which runs
// it still ends; a sound one never runs it at all and refuses the file.
using HostileProjectFile = ProjectFile;

TEST_F(HostileProjectFile, ViewsAndTriggersInPlaceOfTablesAreRefusedUnread)
{
    const QString endless = QStringLiteral(
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r WHERE n<1000000) ");
    const struct {
        const char* label;
        QString setup;
        QString named;
    } cases[] = {
        {"settings as a recursive view",
         QStringLiteral("DROP TABLE tx_config; CREATE VIEW tx_config AS ") + endless +
             QStringLiteral("SELECT n AS id, 'home' AS section, 'name' AS name, 'x' AS value FROM r;"),
         QStringLiteral("tx_config")},
        {"documents to reopen as a recursive view",
         QStringLiteral("DROP TABLE tx_last; CREATE VIEW tx_last AS ") + endless +
             QStringLiteral("SELECT n AS id, 'a.txt' AS filename, n AS place FROM r;"),
         QStringLiteral("tx_last")},
        {"a view named in capitals",
         QStringLiteral("DROP TABLE tx_mru; CREATE VIEW TX_MRU AS ") + endless +
             QStringLiteral("SELECT n AS id, 'a.txt' AS filename, n AS place FROM r;"),
         QStringLiteral("TX_MRU")},
        {"a trigger on the counter's write",
         QStringLiteral("CREATE TRIGGER spin BEFORE UPDATE ON tx_config BEGIN SELECT count(*) FROM (") + endless +
             QStringLiteral("SELECT n FROM r); END;"),
         QStringLiteral("spin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path);
        MakeProject(c.setup);
        const QByteArray before = Bytes(path);
        QString error;
        EXPECT_FALSE(TProjectFile::Open(path, error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("nie jest plikiem ustawień"))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        EXPECT_EQ(Bytes(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Mój projekt.tx3")});
    }
}

TEST_F(ProjectFile, LegacyPasswordMovesIntoTheStoreAndOutOfTheFile)
{
    MakeProject(QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('ftp', 'username', 'jan'), "
                               "('ftp', 'host', 'Serwer.PL'), ('ftp', 'port', '2121'), ('ftp', 'password', 'stare@hasło')"));
    const QString account = QStringLiteral("ftp://jan@serwer.pl:2121");
    const QString legacyRows = QStringLiteral("SELECT count(*) FROM tx_config WHERE name = 'password'");
    auto project = OpenProject();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->FtpPasswordAccount(), account);

    // A store that cannot be reached, then one that has nothing: the file's password serves.
    secrets.failure = QStringLiteral("Magazyn haseł jest niedostępny.");
    for (bool reachable : {false, true}) {
        SCOPED_TRACE(reachable);
        const SecretAnswer a = Answer([&](QObject* r, SecretCallback d) { project->LookupFtpPassword(r, d); });
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.secret.Text(), QStringLiteral("stare@hasło"));
        secrets.failure.clear();
    }

    // Saving while the store fails keeps the row: the password is not lost.
    secrets.failure = QStringLiteral("Magazyn haseł jest niedostępny.");
    SecretAnswer saved = Answer([&](QObject* r, SecretCallback d) { project->SaveFtpPassword(QStringLiteral("stare@hasło"), r, d); });
    EXPECT_EQ(saved.error, secrets.failure);
    EXPECT_EQ(Sql(path, legacyRows), QStringLiteral("1"));

    secrets.failure.clear();
    saved = Answer([&](QObject* r, SecretCallback d) { project->SaveFtpPassword(QStringLiteral("stare@hasło"), r, d); });
    EXPECT_TRUE(saved.Ok()) << saved.error.toStdString();
    EXPECT_EQ(secrets.secrets[account], QStringLiteral("stare@hasło"));
    EXPECT_EQ(Sql(path, legacyRows), QStringLiteral("0"));

    // From now on the store answers, and the address is built from its password, never kept.
    secrets.secrets[account] = QStringLiteral("nowe");
    const SecretAnswer a = Answer([&](QObject* r, SecretCallback d) { project->LookupFtpPassword(r, d); });
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.secret.Text(), QStringLiteral("nowe"));
    const std::optional<QString> address = project->RemoteFolder(a.secret);
    ASSERT_TRUE(address);
    EXPECT_EQ(*address, QStringLiteral("ftp://jan:nowe@Serwer.PL:2121/"));
    EXPECT_EQ(Sql(path, QStringLiteral("SELECT count(*) FROM tx_config WHERE value LIKE '%nowe%' OR value LIKE "
                                       "'%hasło%'")),
              QStringLiteral("0"));
    for (const FakeSecretStore::Call& call : secrets.calls)
        EXPECT_EQ(call.account, account);
}

TEST_F(ProjectFile, PasswordWithoutAnAccountIsNotKept)
{
    MakeProject(QStringLiteral("INSERT INTO tx_config (section, name, value) VALUES ('ftp', 'host', 'serwer.pl')"));
    auto project = OpenProject();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->FtpPasswordAccount(), QString());
    const SecretAnswer saved =
        Answer([&](QObject* r, SecretCallback d) { project->SaveFtpPassword(QStringLiteral("tajne"), r, d); });
    EXPECT_FALSE(saved.Ok());
    const SecretAnswer looked = Answer([&](QObject* r, SecretCallback d) { project->LookupFtpPassword(r, d); });
    EXPECT_TRUE(looked.Ok());
    EXPECT_FALSE(looked.found);
    EXPECT_TRUE(secrets.calls.empty());
    EXPECT_EQ(Sql(path, QStringLiteral("SELECT count(*) FROM tx_config WHERE value = 'tajne'")), QStringLiteral("0"));
}

TEST_F(ProjectFile, RemoteFolderIsTheFtpWindowsAddress)
{
    const struct {
        const char* host;
        const char* port;
        const char* username;
        const char* dir;
        const char* passive;
        QString password;
        std::optional<QString> expected;
    } cases[] = {
        {"serwer.pl", "21", "jan", "www", "0", QStringLiteral("tajne"), QStringLiteral("ftp://jan:tajne@serwer.pl/www/")},
        {" serwer.pl ", "2121", "jan", "", "1", QStringLiteral("p:a/s@s"),
         QStringLiteral("ftp://jan:p:a/s@s@serwer.pl:2121/#passive")},
        {"serwer.pl", "port", "jan", "www/strona/", "true", QString(), QStringLiteral("ftp://jan@serwer.pl/www/strona/")},
        {"serwer.pl", "70000", "jan", "/public_html", "0", QStringLiteral("x"),
         QStringLiteral("ftp://jan:x@serwer.pl//public_html/")},
        // What would read back as another server, folder or password is not built at all.
        {"serwer.pl", "21", "jan", "www", "0", QStringLiteral("ha#sło"), std::nullopt},
        {"serwer.pl:99", "21", "jan", "www", "0", QStringLiteral("x"), std::nullopt},
        {"serwer.pl", "21", "jan:kowalski", "www", "0", QStringLiteral("x"), std::nullopt},
        {"serwer.pl", "21", "", "www", "0", QStringLiteral("x"), std::nullopt},
        {"", "21", "jan", "www", "0", QStringLiteral("x"), std::nullopt},
    };
    MakeProject();
    auto project = OpenProject();
    ASSERT_TRUE(project);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.username + " " + c.dir + " " + c.password.toStdString());
        project->SetValue(ProjectKey::FtpHost, QString::fromUtf8(c.host));
        project->SetValue(ProjectKey::FtpPort, QString::fromUtf8(c.port));
        project->SetValue(ProjectKey::FtpUsername, QString::fromUtf8(c.username));
        project->SetValue(ProjectKey::FtpDir, QString::fromUtf8(c.dir));
        project->SetValue(ProjectKey::FtpPassive, QString::fromUtf8(c.passive));
        const std::optional<QString> address = project->RemoteFolder(SecretText(c.password));
        EXPECT_EQ(address, c.expected);
        if (address && !c.password.isEmpty()) {
            const QString shown = FTPHidenPassword(*address);
            EXPECT_FALSE(shown.contains(c.password));
            EXPECT_TRUE(shown.contains(QStringLiteral(":****@")));
        }
    }
}

}  // namespace
