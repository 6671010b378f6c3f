// The database window's profiles on a settings file of the test's own: naming, saving,
// loading, deleting, hostile names, and passwords kept in the secret store, never in the
// settings file.

#include "DatabaseWindowRig.h"

#include "platform/EscapeMarkup.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

namespace {

// Drives the database window's profile buttons and list, then compares three places: the window's
// fields, the rows of tx_sqlprofiles and the recording password store. Each test builds its own
// rig, so settings file and store start fresh. A name typed by the user is queued in the scripted
// prompt before the click that asks for it. Passwords come back through the event loop, so the
// loop has to run between loading a profile and reading its password field.
QByteArray SettingsBytes(const DatabaseWindowRig& r)
{
    QByteArray all;
    // The empty suffix is the settings file itself. SQLite can hold recently written text in the
    // journal or the write-ahead log, so a search of the main file alone could miss a password.
    for (const char* suffix : {"", "-journal", "-wal"})
        if (QFile::exists(r.config->FileName() + QLatin1String(suffix)))
            all += bytesOf(r.config->FileName() + QLatin1String(suffix));
    return all;
}

int Rows(const DatabaseWindowRig& r, const QString& name)
{
    // The name is bound, not pasted in, so a name holding quotes is counted as it stands.
    return r.settings().CountSQL(QStringLiteral("SELECT count(*) FROM tx_sqlprofiles WHERE name=?"), {name});
}

void Pick(DatabaseWindowRig& r, const QString& name)
{
    const QList<QListWidgetItem*> items = r.w().sProfile->findItems(name, Qt::MatchExactly);
    // A failure here returns from Pick only; the calling test goes on with whatever profile was
    // loaded before.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    r.w().sProfile->setCurrentItem(items.first());
    r.w().sProfileDblClick();
    r.Settle();
}

// The key under which the store is expected to hold the password: user, host, port and database,
// without the profile's name. Profiles with the same connection therefore share one entry.
const QString kAccount = QStringLiteral("mysql://root@localhost:3306/shop");

}  // namespace

TEST(DatabaseWindowProfiles, SaveAsSuggestsAddressAndDatabaseAndCancelSavesNothing)
{
    DatabaseWindowRig r;
    r.w().lBaza->setText(QStringLiteral("shop"));
    r.w().btnZapiszProfil->click();
    // No answer was queued, which stands for a cancelled prompt. Only the database was typed, so
    // "localhost" in the proposal is the window's own default address.
    ASSERT_EQ(r.prompt.textQuestions.size(), 1u);
    EXPECT_EQ(r.prompt.textQuestions[0].caption, QStringLiteral("Podaj nazwę profilu"));
    EXPECT_EQ(r.prompt.textQuestions[0].prompt, QStringLiteral("Nazwa:"));
    EXPECT_EQ(r.prompt.textQuestions[0].proposal, QStringLiteral("localhost:shop"));
    EXPECT_EQ(r.settings().CountSQL(QStringLiteral("SELECT count(*) FROM tx_sqlprofiles")), 0);
    EXPECT_TRUE(r.w().fName.isEmpty());
}

TEST(DatabaseWindowProfiles, HostileNamesRoundTripWithThePasswordInTheStoreAlone)
{
    DatabaseWindowRig r;
    const QString names[] = {QStringLiteral("O'Brien"), QStringLiteral("a'; DROP TABLE tx_sqlprofiles; --"),
                             QStringLiteral("<b>gruby</b>")};
    const QString password = QStringLiteral("Hasło-zQx9!");
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Starts each round from a new profile; address, port and user are then left at their
        // defaults, which is what makes all three profiles match kAccount.
        r.w().btnNowyClick();
        r.w().lProtokol->setCurrentText(QStringLiteral("MySQL"));
        r.w().lBaza->setText(QStringLiteral("shop"));
        r.w().lHaslo->setText(password);
        r.prompt.textAnswers.push_back(name);
        r.w().btnZapiszProfilJakoClick();
        r.Settle();
        EXPECT_EQ(r.w().fName, name);
        EXPECT_EQ(Rows(r, name), 1);
    }
    EXPECT_EQ(r.secrets.secrets[kAccount], password);
    EXPECT_EQ(r.w().sProfile->count(), 3);
    // Searched as UTF-8, SQLite's default text encoding, in which the "ł" of the password takes
    // two bytes.
    EXPECT_FALSE(SettingsBytes(r).contains(password.toUtf8()));

    // A taken name is refused and nothing is written.
    r.prompt.textAnswers.push_back(names[0]);
    r.w().btnZapiszProfilJakoClick();
    ASSERT_FALSE(r.Errors().isEmpty());
    EXPECT_EQ(r.Errors().last(), QStringLiteral("Istnieje już profil o tej nazwie!"));
    EXPECT_EQ(Rows(r, names[0]), 1);

    // Loading fills the fields and the password from the store; the protocol keeps the
    // profile's values instead of its defaults.
    r.settings().ExecSQL(QStringLiteral("UPDATE tx_sqlprofiles SET address='db.example.com', port='3307' WHERE name=?"),
                         {names[0]});
    // The row now points at another account while the old password still lies under kAccount.
    // Reading "inne" below shows that the lookup follows the row's current address and port.
    r.secrets.secrets[QStringLiteral("mysql://root@db.example.com:3307/shop")] = QStringLiteral("inne");
    // Clears the previous values, so that what is checked after Pick must come from the profile.
    r.w().btnNowyClick();
    Pick(r, names[0]);
    EXPECT_EQ(r.w().fName, names[0]);
    EXPECT_EQ(r.w().lProtokol->currentText(), QStringLiteral("MySQL"));
    EXPECT_EQ(r.w().lAdres->text(), QStringLiteral("db.example.com"));
    EXPECT_EQ(r.w().lPort->text(), QStringLiteral("3307"));
    EXPECT_EQ(r.w().lBaza->text(), QStringLiteral("shop"));
    EXPECT_EQ(r.w().lHaslo->text(), QStringLiteral("inne"));

    // Deleting asks with the name as text, then removes the row; saving again inserts it.
    r.app.answers.push_back(mrYes);
    Pick(r, names[2]);
    r.w().mnUsunProfilClick();
    ASSERT_FALSE(r.app.messages.empty());
    EXPECT_EQ(r.app.messages.back().body,
              QStringLiteral("Na pewno chcesz usunąć profil <b>") + EscapeMarkup(names[2]) + QStringLiteral("</b>?"));
    EXPECT_EQ(r.app.messages.back().title, QStringLiteral("Uwaga!"));
    EXPECT_EQ(Rows(r, names[2]), 0);
    // The window keeps the name after the row is gone, so the plain save below can insert it again
    // without a prompt.
    EXPECT_EQ(r.w().fName, names[2]);
    r.w().btnZapiszProfilClick();
    EXPECT_EQ(Rows(r, names[2]), 1);
    // Three again: the name holding DROP TABLE was stored as text, and the second save made no
    // duplicate.
    EXPECT_EQ(r.settings().CountSQL(QStringLiteral("SELECT count(*) FROM tx_sqlprofiles")), 3);
}

TEST(DatabaseWindowProfiles, PasswordsOfAnOlderFileMoveToTheStoreAndLeaveTheFile)
{
    const QString oldPassword = QStringLiteral("stare-hasloQ7");
    const QString sqlitePassword = QStringLiteral("plikowe-hasloW3");
    DatabaseWindowRig r([&](TLumDatabase& db) {
        db.ExecSQL(QStringLiteral("INSERT INTO tx_sqlprofiles (name, protocol, address, port, username, password, "
                                  "database) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("stary"), QStringLiteral("MySQL"), QStringLiteral("localhost"),
                    QStringLiteral("3306"), QStringLiteral("root"), oldPassword, QStringLiteral("shop")});
        db.ExecSQL(QStringLiteral("INSERT INTO tx_sqlprofiles (name, protocol, address, port, username, password, "
                                  "database) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("plik"), QStringLiteral("SQLite"), QString(), QString(), QString(), sqlitePassword,
                    QStringLiteral("/tmp/x.db")});
    });
    EXPECT_EQ(r.secrets.secrets[kAccount], oldPassword);
    // Holds for a password cleared to NULL as well, since NULL<>'' is not true in SQL.
    EXPECT_EQ(r.settings().CountSQL(QStringLiteral("SELECT count(*) FROM tx_sqlprofiles WHERE password<>''")), 0);
    // An updated row can leave its old text in unused parts of a SQLite file, so the empty column
    // alone does not prove that the password has left it.
    const QByteArray bytes = SettingsBytes(r);
    EXPECT_FALSE(bytes.contains(oldPassword.toUtf8()));
    EXPECT_FALSE(bytes.contains(sqlitePassword.toUtf8()));

    Pick(r, QStringLiteral("stary"));
    EXPECT_EQ(r.w().lHaslo->text(), oldPassword);
    // An SQLite profile's password is the key of its encrypted file, kept in the store too.
    Pick(r, QStringLiteral("plik"));
    EXPECT_EQ(r.w().lProtokol->currentText(), QStringLiteral("SQLite"));
    EXPECT_TRUE(r.w().lHaslo->isEnabled());
    EXPECT_EQ(r.w().lHaslo->text(), sqlitePassword);
}

TEST(DatabaseWindowProfiles, AStoreThatCannotKeepThePasswordLeavesTheRowAsItWas)
{
    const QString oldPassword = QStringLiteral("stare-hasloQ7");
    DatabaseWindowRig r(
        [&](TLumDatabase& db) {
            db.ExecSQL(QStringLiteral("INSERT INTO tx_sqlprofiles (name, protocol, password) VALUES ('a', 'MySQL', ?)"),
                       {oldPassword});
        },
        QStringLiteral("Magazyn haseł jest niedostępny."));
    // The row holds the only copy of the password, so it may be cleared only after the store has
    // accepted it.
    EXPECT_EQ(r.settings().GetValue(QStringLiteral("SELECT password FROM tx_sqlprofiles"), {}), oldPassword);
}

TEST(DatabaseWindowProfiles, AProfileNameOfSeventeenLettersFitsTheListInANarrowPanel)
{
    DatabaseWindowRig r;
    // Narrower than the page: the page scrolls at its smallest width.
    r.w().resize(300, 500);
    r.w().show();
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("Sklep (produkcja)");
    // The viewport is what remains for text after the frame and a scroll bar. Its width is final
    // only once the shown window has been laid out, hence the events processed above.
    EXPECT_GE(r.w().sProfile->viewport()->width(), r.w().sProfile->fontMetrics().horizontalAdvance(name));
}
