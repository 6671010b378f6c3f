// The FTP window's site profiles on a settings file of the test's own, with a recording
// password store and the name prompt answered by the test: saving, renaming, deleting,
// picking, hostile names, and the passwords kept out of the settings file.

#include "FtpWindowRig.h"
#include "platform/EscapeMarkup.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/ScriptedPrompt.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

struct ProfilesRig {
    QTemporaryDir dir;
    std::unique_ptr<TLumConfig> config;
    MainConfigSource previous;
    FakeSecretStore secrets;
    ScriptedPrompt prompt;
    std::unique_ptr<FtpWindowRig> rig;

    // `seed` writes rows before the window first reads the table.
    explicit ProfilesRig(const std::function<void(TLumDatabase&)>& seed = {})
    {
        config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false);
        if (seed)
            seed(*config->LumDB());
        previous = RegisterMainConfig([this] { return config.get(); });
        rig = std::make_unique<FtpWindowRig>();
        Settle();
    }
    ~ProfilesRig()
    {
        rig.reset();
        RegisterMainConfig(previous);
    }

    TfFTP& w() const { return *rig->window; }
    TLumDatabase& db() const { return *config->LumDB(); }

    // The store answers through the event loop.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < w().sProfile->count(); ++i)
            names << w().sProfile->item(i)->text();
        return names;
    }

    void Pick(const QString& name, bool settle = true)
    {
        const QList<QListWidgetItem*> items = w().sProfile->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        w().sProfile->setCurrentItem(items.first());
        w().sProfilClick();
        if (settle)
            Settle();
    }

    void Fill(const QString& host, const QString& login, const QString& password, const QString& folder = {})
    {
        w().lAdres->setText(host);
        w().lPort->setText(QStringLiteral("21"));
        w().lUzytkownik->setText(login);
        w().lHaslo->setText(password);
        w().lKatalog->setText(folder);
    }

    int Rows(const QString& name) const
    {
        return db().CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles WHERE name=?"), {name});
    }

    // Every byte of the settings file and whatever SQLite keeps beside it.
    QByteArray FileBytes() const
    {
        QByteArray all;
        for (const char* suffix : {"", "-journal", "-wal"})
            if (QFile::exists(config->FileName() + QLatin1String(suffix)))
                all += bytesOf(config->FileName() + QLatin1String(suffix));
        return all;
    }
};

void SeedRow(TLumDatabase& db, const QString& name, const QString& passive, const QString& password,
             const QString& login = QStringLiteral("jan"))
{
    db.ExecSQL(QStringLiteral("INSERT INTO tx_ftpprofiles (name, passive, address, port, username, password, path) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {name, passive, QStringLiteral("ftp.example.com"), QStringLiteral("2121"), login, password,
                QStringLiteral("/www")});
}

// Hostile names go through save, save again, pick and delete like any other; the password
// lives in the store alone and the settings file never holds its bytes.
TEST(FtpProfiles, HostileNamesSaveUpdatePickAndDeleteWithThePasswordInTheStoreAlone)
{
    const QString names[] = {
        QStringLiteral("O'Brien"), QStringLiteral("\"cytat\""), QStringLiteral("<b>gruby</b>"),
        QStringLiteral("100% ok"), QString(200, QChar(u'ż')),
    };
    ProfilesRig p;
    QStringList passwords;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i].left(20).toStdString());
        const QString password = QStringLiteral("Hasło-%1-zQx9!").arg(i);
        passwords << password;
        p.w().btnNowy->click();
        p.Fill(QStringLiteral("serwer%1.pl").arg(i), QStringLiteral("anna"), password, QStringLiteral("/www"));
        p.prompt.textAnswers.push_back(names[i]);
        p.w().btnZapiszProfil->click();
        p.Settle();
        ASSERT_EQ(p.prompt.textQuestions.size(), size_t(i + 1));
        EXPECT_EQ(p.prompt.textQuestions.back().caption, QStringLiteral("Podaj nazwę profilu"));
        EXPECT_EQ(p.prompt.textQuestions.back().prompt, QStringLiteral("Nazwa:"));
        EXPECT_EQ(p.prompt.textQuestions.back().proposal, QStringLiteral("serwer%1.pl//www:anna").arg(i));
        EXPECT_EQ(p.w().fName, names[i]);
        EXPECT_EQ(p.Rows(names[i]), 1);
        EXPECT_EQ(p.secrets.secrets[FtpAccount(QStringLiteral("anna"), QStringLiteral("serwer%1.pl").arg(i), 21)],
                  password);
        // Saving again updates the same row, without asking.
        p.w().lKatalog->setText(QStringLiteral("/inny"));
        p.w().btnZapiszProfil->click();
        p.Settle();
        EXPECT_EQ(p.prompt.textQuestions.size(), size_t(i + 1));
        EXPECT_EQ(p.Rows(names[i]), 1);
    }
    EXPECT_EQ(p.db().CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles WHERE password<>''")), 0);
    // The list is in the order of character codes.
    QStringList sorted(std::begin(names), std::end(names));
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); });
    EXPECT_EQ(p.Names(), sorted);

    // Picking fills every edit, the password from the store.
    p.w().btnNowy->click();
    p.Pick(names[2]);
    EXPECT_EQ(p.w().fName, names[2]);
    EXPECT_EQ(p.w().lAdres->text(), QStringLiteral("serwer2.pl"));
    EXPECT_EQ(p.w().lKatalog->text(), QStringLiteral("/inny"));
    EXPECT_EQ(p.w().lHaslo->text(), passwords[2]);

    // Deleting asks with the name as text, not mark-up; the store keeps the account's password.
    for (int i = 0; i < 5; ++i) {
        p.Pick(names[i]);
        p.rig->app.answers.push_back(i == 0 ? mrNo : mrYes);
        p.w().mnUsunProfil->trigger();
        const FakeAppServices::Message& box = p.rig->app.messages.back();
        EXPECT_EQ(box.body, QStringLiteral("Na pewno chcesz usunąć profil <b>") + EscapeMarkup(names[i]) +
                                QStringLiteral("</b>?"));
        EXPECT_EQ(box.title, QStringLiteral("Uwaga!"));
        EXPECT_EQ(box.flags, MB_YESNO);
        EXPECT_EQ(p.Rows(names[i]), i == 0 ? 1 : 0);
    }
    EXPECT_EQ(p.Names(), QStringList{names[0]});
    EXPECT_EQ(p.secrets.secrets.size(), 5u);
    EXPECT_TRUE(std::none_of(p.secrets.calls.begin(), p.secrets.calls.end(),
                             [](const FakeSecretStore::Call& c) { return c.kind == QLatin1String("remove"); }));
    p.config.reset(new TLumConfig(p.config->FileName(), false));
    const QByteArray file = p.FileBytes();
    for (const QString& password : passwords)
        EXPECT_FALSE(file.contains(password.toUtf8())) << password.toStdString();
}

// "Zapisz profil" without a profile asks for a name: with every edit empty the proposal is
// the two separators; Cancel and an empty answer save nothing; a taken name is refused.
TEST(FtpProfiles, NameQuestionCancelEmptyAndTakenNames)
{
    ProfilesRig p([](TLumDatabase& db) { SeedRow(db, QStringLiteral("zajęty"), QStringLiteral("1"), {}); });
    p.w().lPort->setText(QStringLiteral("990"));
    p.w().btnNowy->click();
    EXPECT_EQ(p.w().lPort->text(), QStringLiteral("21"));
    EXPECT_TRUE(p.w().fName.isEmpty());
    p.w().lPort->clear();

    p.prompt.textAnswers = {std::nullopt, QString(), QStringLiteral("zajęty")};
    for (int i = 0; i < 3; ++i)
        p.w().btnZapiszProfil->click();
    ASSERT_EQ(p.prompt.textQuestions.size(), 3u);
    EXPECT_EQ(p.prompt.textQuestions[0].proposal, QStringLiteral("/:"));
    EXPECT_EQ(p.db().CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles")), 1);
    EXPECT_TRUE(p.w().fName.isEmpty());
    EXPECT_EQ(p.rig->Errors(), QStringList{QStringLiteral("Istnieje już profil o tej nazwie!")});

    // "Zapisz profil jako" proposes the current profile's name and refuses it unchanged.
    p.Pick(QStringLiteral("zajęty"));
    p.prompt.textAnswers = {QStringLiteral("zajęty"), QStringLiteral("nowy")};
    p.w().btnZapiszProfilJako->click();
    EXPECT_EQ(p.prompt.textQuestions.back().proposal, QStringLiteral("zajęty"));
    EXPECT_EQ(p.w().fName, QStringLiteral("zajęty"));
    p.w().btnZapiszProfilJako->click();
    EXPECT_EQ(p.w().fName, QStringLiteral("nowy"));
    EXPECT_EQ(p.Names(), (QStringList{QStringLiteral("nowy"), QStringLiteral("zajęty")}));
}

// Stored passive values other than "1" leave the box unchecked; a profile deleted by another
// instance changes nothing when picked, and a double-click on it connects nowhere.
TEST(FtpProfiles, StoredValuesAndRowsGoneMeanwhile)
{
    ProfilesRig p([](TLumDatabase& db) {
        SeedRow(db, QStringLiteral("jeden"), QStringLiteral("1"), {});
        SeedRow(db, QStringLiteral("tak"), QStringLiteral("yes"), {});
        SeedRow(db, QStringLiteral("pusty"), QString(), {});
    });
    const std::pair<const char*, bool> cases[] = {{"jeden", true}, {"tak", false}, {"pusty", false}, {"jeden", true}};
    for (const auto& [name, checked] : cases) {
        p.Pick(QString::fromUtf8(name));
        EXPECT_EQ(p.w().lPassive->isChecked(), checked) << name;
        EXPECT_EQ(p.w().lPort->text(), QStringLiteral("2121"));
    }
    p.db().ExecSQL(QStringLiteral("DELETE FROM tx_ftpprofiles WHERE name=?"), {QStringLiteral("tak")});
    p.w().lAdres->setText(QStringLiteral("inny.pl"));
    p.Pick(QStringLiteral("tak"));
    EXPECT_EQ(p.w().fName, QStringLiteral("jeden"));
    EXPECT_EQ(p.w().lAdres->text(), QStringLiteral("inny.pl"));
    p.w().sProfileDblClick();
    p.Settle();
    EXPECT_TRUE(p.rig->made.isEmpty());
}

// A store's answer for a profile picked earlier, or after the user typed a password, is dropped.
TEST(FtpProfiles, LateStoreAnswersAreDropped)
{
    ProfilesRig p([](TLumDatabase& db) {
        SeedRow(db, QStringLiteral("a"), QStringLiteral("1"), {}, QStringLiteral("ala"));
        SeedRow(db, QStringLiteral("b"), QStringLiteral("1"), {}, QStringLiteral("bob"));
    });
    const QString host = QStringLiteral("ftp.example.com");
    p.secrets.secrets[FtpAccount(QStringLiteral("ala"), host, 2121)] = QStringLiteral("hasło-a");
    p.secrets.secrets[FtpAccount(QStringLiteral("bob"), host, 2121)] = QStringLiteral("hasło-b");
    p.Pick(QStringLiteral("a"), false);
    p.Pick(QStringLiteral("b"), false);
    p.Settle();
    EXPECT_EQ(p.w().lHaslo->text(), QStringLiteral("hasło-b"));

    p.Pick(QStringLiteral("a"), false);
    p.w().lHaslo->setText(QString());
    Q_EMIT p.w().lHaslo->textEdited(QStringLiteral("wpisane"));
    p.w().lHaslo->setText(QStringLiteral("wpisane"));
    p.Settle();
    EXPECT_EQ(p.w().lHaslo->text(), QStringLiteral("wpisane"));

    // Nothing kept: the edit stays empty and connecting asks through the login prompt.
    p.secrets.secrets.clear();
    p.Pick(QStringLiteral("b"));
    EXPECT_TRUE(p.w().lHaslo->text().isEmpty());
}

// Emptying the password of a profile and saving it removes the account's password from
// the store: kept there, it would still log in. An edit that is empty only because nothing
// was typed (a new profile, a store that has not answered yet) removes nothing.
TEST(FtpProfiles, EmptiedPasswordLeavesTheStoreToo)
{
    ProfilesRig p([](TLumDatabase& db) { SeedRow(db, QStringLiteral("a"), QStringLiteral("1"), {}, QStringLiteral("ala")); });
    const QString account = FtpAccount(QStringLiteral("ala"), QStringLiteral("ftp.example.com"), 2121);
    const auto removals = [&] {
        return std::count_if(p.secrets.calls.begin(), p.secrets.calls.end(),
                             [](const FakeSecretStore::Call& c) { return c.kind == QLatin1String("remove"); });
    };
    p.secrets.secrets[account] = QStringLiteral("hasło-a");

    // Saved before the store's answer came: the password stays.
    p.Pick(QStringLiteral("a"), false);
    p.w().btnZapiszProfil->click();
    p.Settle();
    EXPECT_EQ(removals(), 0);
    EXPECT_EQ(p.secrets.secrets[account], QStringLiteral("hasło-a"));

    // Shown, then emptied by the user: saved without it, in the file and in the store.
    p.Pick(QStringLiteral("a"));
    ASSERT_EQ(p.w().lHaslo->text(), QStringLiteral("hasło-a"));
    p.w().lHaslo->selectAll();
    QTest::keyClick(p.w().lHaslo, Qt::Key_Backspace);
    ASSERT_TRUE(p.w().lHaslo->text().isEmpty());
    p.w().btnZapiszProfil->click();
    p.Settle();
    EXPECT_EQ(removals(), 1);
    EXPECT_EQ(p.secrets.secrets.count(account), 0u);
    EXPECT_EQ(p.db().CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles WHERE password<>''")), 0);
    p.Pick(QStringLiteral("a"));
    EXPECT_TRUE(p.w().lHaslo->text().isEmpty());

    // A store that cannot remove it says so.
    p.secrets.secrets[account] = QStringLiteral("hasło-a");
    p.Pick(QStringLiteral("a"));
    p.secrets.failure = QStringLiteral("magazyn zamknięty");
    p.w().lHaslo->selectAll();
    QTest::keyClick(p.w().lHaslo, Qt::Key_Backspace);
    p.w().btnZapiszProfil->click();
    p.Settle();
    ASSERT_FALSE(p.rig->app.messages.empty());
    EXPECT_TRUE(p.rig->app.messages.back().body.startsWith(
        QStringLiteral("Profil zapisano bez hasła, ale nie udało się usunąć hasła z magazynu haseł.")))
        << p.rig->app.messages.back().body.toStdString();
}

// Passwords an older version wrote into the table move into the store when the list first
// loads and leave the file; a store that cannot keep them leaves the rows as they were. A
// save the store refuses keeps the row without its password and says so.
TEST(FtpProfiles, OldPasswordsMoveIntoTheStoreAndLeaveTheFile)
{
    const QString old1 = QStringLiteral("StareHasloNr1-xyzzy");
    const QString old2 = QStringLiteral("StareHasloNr2-plugh");
    QTemporaryDir keep;
    QString path;
    {
        ProfilesRig p([&](TLumDatabase& db) {
            SeedRow(db, QStringLiteral("stary1"), QStringLiteral("1"), old1, QStringLiteral("ala"));
            SeedRow(db, QStringLiteral("stary2"), QStringLiteral("0"), old2, QStringLiteral("bob"));
        });
        EXPECT_EQ(p.secrets.secrets[FtpAccount(QStringLiteral("ala"), QStringLiteral("ftp.example.com"), 2121)], old1);
        EXPECT_EQ(p.secrets.secrets[FtpAccount(QStringLiteral("bob"), QStringLiteral("ftp.example.com"), 2121)], old2);
        EXPECT_EQ(p.db().CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles WHERE password<>''")), 0);
        p.config.reset(new TLumConfig(p.config->FileName(), false));
        const QByteArray file = p.FileBytes();
        EXPECT_FALSE(file.contains(old1.toUtf8()));
        EXPECT_FALSE(file.contains(old2.toUtf8()));
        EXPECT_TRUE(p.rig->Errors().isEmpty()) << p.rig->Errors().join(u'\n').toStdString();
    }
    {
        ProfilesRig p;
        p.secrets.failure = QStringLiteral("Magazyn haseł jest zablokowany.");
        p.rig.reset();
        SeedRow(p.db(), QStringLiteral("stary"), QStringLiteral("1"), old1);
        p.rig = std::make_unique<FtpWindowRig>();
        p.Settle();
        EXPECT_EQ(p.db().CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles WHERE password<>''")), 1);
        // The row still serves its password.
        p.Pick(QStringLiteral("stary"));
        EXPECT_EQ(p.w().lHaslo->text(), old1);

        p.w().btnNowy->click();
        p.Fill(QStringLiteral("nowy.pl"), QStringLiteral("ewa"), QStringLiteral("nowe-haslo"));
        p.prompt.textAnswers.push_back(QStringLiteral("nowy"));
        p.w().btnZapiszProfil->click();
        p.Settle();
        EXPECT_EQ(p.Rows(QStringLiteral("nowy")), 1);
        EXPECT_EQ(p.db().GetValue(QStringLiteral("SELECT password FROM tx_ftpprofiles WHERE name=?"), QStringLiteral("?"), 0,
                                  {QStringLiteral("nowy")}),
                  QString());
        ASSERT_EQ(p.rig->Errors().size(), 1);
        EXPECT_TRUE(p.rig->Errors()[0].startsWith(QStringLiteral("Profil zapisano bez hasła")));
        EXPECT_TRUE(p.rig->Errors()[0].contains(QStringLiteral("zablokowany")));
    }
}

// The TLS choice is kept with the profile; a profile from before the choice reads as TLS
// where the server offers it.
TEST(FtpProfiles, FtpTlsChoiceIsKeptWithTheProfile)
{
    ProfilesRig p([](TLumDatabase& db) { SeedRow(db, QStringLiteral("stary"), QStringLiteral("1"), QString()); });
    p.Pick(QStringLiteral("stary"));
    EXPECT_EQ(p.w().lTls->currentData().toInt(), int(FtpTlsMode::IfOffered));
    for (const FtpTlsMode mode : {FtpTlsMode::Required, FtpTlsMode::Off}) {
        SCOPED_TRACE(int(mode));
        const QString name = QStringLiteral("tryb-%1").arg(int(mode));
        p.w().btnNowy->click();
        p.Fill(QStringLiteral("serwer.pl"), QStringLiteral("anna"), QString());
        p.w().lTls->setCurrentIndex(p.w().lTls->findData(int(mode)));
        p.prompt.textAnswers.push_back(name);
        p.w().btnZapiszProfil->click();
        p.Settle();
        p.w().btnNowy->click();
        EXPECT_EQ(p.w().lTls->currentData().toInt(), int(FtpTlsMode::IfOffered));
        p.Pick(name);
        EXPECT_EQ(p.w().lTls->currentData().toInt(), int(mode));
    }
}

}  // namespace
