// The database window's connection profiles: named sets of connection values in the table
// tx_sqlprofiles of the settings file. Passwords go to the secret store under the
// connection's account; the table's password column stays empty, and rows an older version
// filled are emptied once their password is in the store. Profile names reach the table
// only as bound values.

#include "remote/mBazaDanych.h"
#include "remote/ProfilePasswords.h"
#include "remote/ProfileRows.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/SecretStore.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumInsertUpdateRow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The settings file's own words come after ours: they are the library's, in English.
const QString kProfilesNotRead =
    QStringLiteral("Nie udało się odczytać listy zapisanych profili. Komunikat bazy danych:\n");
const QString kProfileNotRead = QStringLiteral("Nie udało się odczytać profilu. Komunikat bazy danych:\n");
const QString kProfileNotSaved = QStringLiteral("Nie udało się zapisać profilu. Komunikat bazy danych:\n");

const QString kTable = QStringLiteral("tx_sqlprofiles");

int PortNumber(const QString& typed)
{
    bool number = false;
    const int port = typed.toInt(&number);
    return number ? port : 0;
}

QString Account(const QString& protocol, const QString& login, const QString& host, const QString& port,
                const QString& database)
{
    return DatabaseAccount(protocol, login, host, PortNumber(port), database);
}

}  // namespace

QString TfBazaDanych::ProfileAccount() const
{
    return Account(lProtokol->currentText(), lUzytkownik->text(), lAdres->text(), lPort->text(), lBaza->text());
}

void TfBazaDanych::CreateProfiles()
{
    connect(sProfile, &QListWidget::itemClicked, this, [this] { sProfileDblClick(); });
    connect(sProfile, &QListWidget::itemDoubleClicked, this, [this] {
        sProfileDblClick([this] {
            if (btnPolacz->isEnabled())
                btnPolaczClick();
        });
    });
    connect(mnUsunProfil, &QAction::triggered, this, &TfBazaDanych::mnUsunProfilClick);
    connect(btnNowy, &QPushButton::clicked, this, &TfBazaDanych::btnNowyClick);
    connect(btnZapiszProfil, &QPushButton::clicked, this, &TfBazaDanych::btnZapiszProfilClick);
    connect(btnZapiszProfilJako, &QPushButton::clicked, this, &TfBazaDanych::btnZapiszProfilJakoClick);
    // A password typed by the user wins over one still on its way from the store.
    connect(lHaslo, &QLineEdit::textEdited, this, [this] { ++FProfilePick; });
}

void TfBazaDanych::OdswiezListeProfili()
{
    sProfile->clear();
    TLumDatabase* db = ProfilesDatabase();
    if (!db)
        return;
    try {
        if (!FPasswordsMoved) {
            FPasswordsMoved = true;
            MoveProfilePasswords();
        }
        sProfile->addItems(ProfileNames(*db, kTable));
    } catch (const Exception& e) {
        App().ShowMessageError(kProfilesNotRead + e.Message());
    }
}

void TfBazaDanych::MoveProfilePasswords()
{
    TLumDatabase* db = ProfilesDatabase();
    auto rows = db->GetTable(QStringLiteral(
        "SELECT id, protocol, address, port, username, password, database FROM tx_sqlprofiles WHERE password<>''"));
    while (rows && !rows->Eof()) {
        const qint64 id = rows->FieldAsInteger(0);
        const QString password = rows->GetFields(5);
        const QString account =
            Account(rows->GetFields(1), rows->GetFields(4), rows->GetFields(2), rows->GetFields(3), rows->GetFields(6));
        rows->Next();
        MoveProfilePassword(this, kTable, id, account, password);
    }
}

void TfBazaDanych::sProfileDblClick(std::function<void()> then)
{
    QListWidgetItem* item = sProfile->currentItem();
    TLumDatabase* db = ProfilesDatabase();
    if (!item || !db)
        return;
    std::unique_ptr<TLumTable> row;
    try {
        row = db->GetRow(QStringLiteral("SELECT * FROM tx_sqlprofiles WHERE name=?"), {item->text()});
    } catch (const Exception& e) {
        App().ShowMessageError(kProfileNotRead + e.Message());
        return;
    }
    if (!row || row->Eof())
        return;
    fName = row->GetFieldByName(QStringLiteral("name"));
    const int protocol = lProtokol->findText(row->GetFieldByName(QStringLiteral("protocol")), Qt::MatchFixedString);
    // Loading is not choosing: the MySQL defaults must not overwrite the profile's values.
    {
        const QSignalBlocker quiet(lProtokol);
        if (protocol >= 0)
            lProtokol->setCurrentIndex(protocol);
    }
    lAdres->setText(row->GetFieldByName(QStringLiteral("address")));
    lPort->setText(row->GetFieldByName(QStringLiteral("port")));
    lUzytkownik->setText(row->GetFieldByName(QStringLiteral("username")));
    lBaza->setText(row->GetFieldByName(QStringLiteral("database")));
    lHaslo->clear();
    UpdatePasswordField();
    // A row not yet moved into the store still answers with its own password.
    const QString legacy = row->GetFieldByName(QStringLiteral("password"));
    const quint64 pick = ++FProfilePick;
    const QString name = fName;
    Secrets().Lookup(ProfileAccount(), this, [this, pick, name, legacy, then = std::move(then)](const SecretAnswer& answer) {
        if (pick != FProfilePick || name != fName)
            return;
        if (lHaslo->isEnabled())
            lHaslo->setText(answer.found ? answer.secret.Text() : legacy);
        if (then)
            then();
    });
}

void TfBazaDanych::btnNowyClick()
{
    {
        const QSignalBlocker quiet(lProtokol);
        lProtokol->setCurrentIndex(-1);
    }
    lAdres->clear();
    lUzytkownik->clear();
    lHaslo->clear();
    lBaza->clear();
    UpdatePasswordField();
    fName.clear();
}

void TfBazaDanych::btnZapiszProfilClick()
{
    if (fName.isEmpty()) {
        btnZapiszProfilJakoClick();
        return;
    }
    SaveProfile();
}

void TfBazaDanych::btnZapiszProfilJakoClick()
{
    TLumDatabase* db = ProfilesDatabase();
    if (!db)
        return;
    QString name = fName;
    if (name.isEmpty())
        name = lAdres->text() + QLatin1Char(':') + lBaza->text();
    if (!AskNewProfileName(*db, kTable, name))
        return;
    fName = name;
    SaveProfile();
}

void TfBazaDanych::SaveProfile()
{
    TLumDatabase* db = ProfilesDatabase();
    if (!db || fName.isEmpty())
        return;
    try {
        const QString id =
            db->GetValue(QStringLiteral("SELECT id FROM tx_sqlprofiles WHERE name=?"), QStringLiteral("0"), 0, {fName});
        TLumInsertUpdateRow row(db, QStringLiteral("tx_sqlprofiles"));
        row.setTrimValues(false);
        const QString varchar = QStringLiteral("varchar");
        row.Add(QStringLiteral("name"), varchar, fName, false);
        row.Add(QStringLiteral("protocol"), varchar, lProtokol->currentText(), false);
        row.Add(QStringLiteral("address"), varchar, lAdres->text(), false);
        row.Add(QStringLiteral("port"), varchar, lPort->text(), false);
        row.Add(QStringLiteral("username"), varchar, lUzytkownik->text(), false);
        // The password goes to the secret store below; the file never holds it.
        row.Add(QStringLiteral("password"), varchar, QString(), false);
        row.Add(QStringLiteral("database"), varchar, lBaza->text(), false);
        row.ExecuteS(id.isEmpty() ? QStringLiteral("0") : id);
    } catch (const Exception& e) {
        App().ShowMessageError(kProfileNotSaved + e.Message());
        return;
    }
    OdswiezListeProfili();
    if (const QList<QListWidgetItem*> items = sProfile->findItems(fName, Qt::MatchExactly); !items.isEmpty())
        sProfile->setCurrentItem(items.first());
    // An empty field keeps what the store has for the account.
    const QString password = lHaslo->isEnabled() ? lHaslo->text() : QString();
    if (password.isEmpty())
        return;
    Secrets().Store(ProfileAccount(), password, this, [](const SecretAnswer& answer) {
        if (!answer.Ok())
            App().ShowMessageError(
                QStringLiteral("Profil zapisano bez hasła: nie udało się go zachować w magazynie haseł.\n") +
                answer.error);
    });
}

void TfBazaDanych::mnUsunProfilClick()
{
    QListWidgetItem* item = sProfile->currentItem();
    TLumDatabase* db = ProfilesDatabase();
    if (!item || !db)
        return;
    const QString name = item->text();
    // The account's password stays in the store: another profile of the server may use it.
    if (!DeleteProfileAsked(*db, kTable, name))
        return;
    OdswiezListeProfili();
}
