// The site profiles of the FTP window's page "Połączenie": named sets of connection values
// in the table tx_ftpprofiles of the settings database. The passwords are kept in the
// secret store under the server's account; the table's password column stays empty, and
// rows that an older version filled are emptied once their password is in the store.

#include "remote/mFTP.h"
#include "remote/ProfilePasswords.h"
#include "remote/ProfileRows.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/SecretStore.h"
#include "storage/database/LumDatabase.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumInsertUpdateRow.h"

#include <QAction>
#include <QCheckBox>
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

const QString kTable = QStringLiteral("tx_ftpprofiles");

// The port as the connection reads it: anything but a port number is 21.
int ProfilePort(const QString& typed)
{
    bool number = false;
    const int port = typed.trimmed().toInt(&number);
    return number && port >= 1 && port <= 65535 ? port : 21;
}

// The account a profile's password is kept under; the connection's own values, trimmed as
// the connection trims them, so a profile, a project and an open document meet in one.
QString ProfileAccount(const QString& login, const QString& host, const QString& port)
{
    return FtpAccount(login.trimmed(), host.trimmed(), ProfilePort(port));
}

}  // namespace

void TfFTP::CreateProfiles()
{
    connect(sProfile, &QListWidget::itemClicked, this, [this] { sProfilClick(); });
    connect(sProfile, &QListWidget::itemDoubleClicked, this, &TfFTP::sProfileDblClick);
    connect(mnUsunProfil, &QAction::triggered, this, &TfFTP::mnUsunProfilClick);
    connect(btnNowy, &QPushButton::clicked, this, &TfFTP::btnNowyClick);
    connect(btnZapiszProfil, &QPushButton::clicked, this, &TfFTP::btnZapiszProfilClick);
    connect(btnZapiszProfilJako, &QPushButton::clicked, this, &TfFTP::btnZapiszProfilJakoClick);
    // A password typed by the user wins over one still on its way from the store.
    connect(lHaslo, &QLineEdit::textEdited, this, [this] {
        ++FProfilePick;
        FPasswordKnown = true;
    });
    OdswiezPolaczenia();
}

void TfFTP::OdswiezPolaczenia()
{
    TLumDatabase* db = ProfilesDatabase();
    const bool available = db != nullptr;
    if (available != ProfilesAvailable) {
        ProfilesAvailable = available;
        SetSettingsEnabled(btnPolacz->isEnabled());
    }
    sProfile->clear();
    if (!db)
        return;
    try {
        if (!FProfilePasswordsMoved) {
            FProfilePasswordsMoved = true;
            MoveProfilePasswords();
        }
        sProfile->addItems(ProfileNames(*db, kTable));
    } catch (const Exception& e) {
        App().ShowMessageError(kProfilesNotRead + e.Message());
    }
}

void TfFTP::MoveProfilePasswords()
{
    TLumDatabase* db = ProfilesDatabase();
    auto rows = db->GetTable(
        QStringLiteral("SELECT id, address, port, username, password FROM tx_ftpprofiles WHERE password<>''"));
    while (rows && !rows->Eof()) {
        const qint64 id = rows->FieldAsInteger(0);
        const QString password = rows->GetFields(4);
        const QString account = ProfileAccount(rows->GetFields(3), rows->GetFields(1), rows->GetFields(2));
        rows->Next();
        MoveProfilePassword(this, kTable, id, account, password);
    }
}

void TfFTP::sProfilClick(std::function<void()> then)
{
    QListWidgetItem* item = sProfile->currentItem();
    TLumDatabase* db = ProfilesDatabase();
    if (!item || !db)
        return;
    std::unique_ptr<TLumTable> row;
    try {
        row = db->GetRow(QStringLiteral("SELECT * FROM tx_ftpprofiles WHERE name=?"), {item->text()});
    } catch (const Exception& e) {
        App().ShowMessageError(kProfileNotRead + e.Message());
        return;
    }
    // A profile deleted meanwhile (by another instance) changes nothing.
    if (!row || row->Eof())
        return;
    fName = row->GetFieldByName(QStringLiteral("name"));
    lAdres->setText(row->GetFieldByName(QStringLiteral("address")));
    lPort->setText(row->GetFieldByName(QStringLiteral("port")));
    lUzytkownik->setText(row->GetFieldByName(QStringLiteral("username")));
    lHaslo->clear();
    FPasswordKnown = false;
    lKatalog->setText(row->GetFieldByName(QStringLiteral("path")));
    lPassive->setChecked(row->GetFieldByName(QStringLiteral("passive")) == QLatin1String("1"));
    SetTlsMode(row->GetFieldByName(QStringLiteral("tls")));
    // A row not yet moved into the store still answers with its own password.
    const QString legacy = row->GetFieldByName(QStringLiteral("password"));
    const quint64 pick = ++FProfilePick;
    const QString name = fName;
    Secrets().Lookup(ProfileAccount(lUzytkownik->text(), lAdres->text(), lPort->text()), this,
                     [this, pick, name, legacy, then = std::move(then)](const SecretAnswer& answer) {
                         if (pick != FProfilePick || name != fName)
                             return;
                         // A store that could not answer says nothing about the password.
                         FPasswordKnown = answer.Ok();
                         if (answer.found)
                             lHaslo->setText(answer.secret.Text());
                         else
                             lHaslo->setText(legacy);
                         if (then)
                             then();
                     });
}

void TfFTP::sProfileDblClick()
{
    sProfilClick([this] {
        if (btnPolacz->isEnabled())
            NowePolaczenie(true, -1);
    });
}

void TfFTP::btnZapiszProfilClick()
{
    if (fName.isEmpty()) {
        btnZapiszProfilJakoClick();
        return;
    }
    SaveProfile();
}

void TfFTP::btnZapiszProfilJakoClick()
{
    TLumDatabase* db = ProfilesDatabase();
    if (!db)
        return;
    QString name = fName;
    if (name.isEmpty())
        name = lAdres->text() + QLatin1Char('/') + lKatalog->text() + QLatin1Char(':') + lUzytkownik->text();
    if (!AskNewProfileName(*db, kTable, name))
        return;
    fName = name;
    SaveProfile();
}

void TfFTP::SaveProfile()
{
    TLumDatabase* db = ProfilesDatabase();
    if (!db || fName.isEmpty())
        return;
    try {
        const QString id =
            db->GetValue(QStringLiteral("SELECT id FROM tx_ftpprofiles WHERE name=?"), QStringLiteral("0"), 0, {fName});
        TLumInsertUpdateRow row(db, kTable);
        row.setTrimValues(false);
        const QString varchar = QStringLiteral("varchar");
        row.Add(QStringLiteral("name"), varchar, fName, false);
        row.Add(QStringLiteral("address"), varchar, lAdres->text(), false);
        row.Add(QStringLiteral("port"), varchar, lPort->text(), false);
        row.Add(QStringLiteral("username"), varchar, lUzytkownik->text(), false);
        // The password goes to the secret store below; the file never holds it.
        row.Add(QStringLiteral("password"), varchar, QString(), false);
        row.Add(QStringLiteral("path"), varchar, lKatalog->text(), false);
        row.Add(QStringLiteral("passive"), QStringLiteral("int"), lPassive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), false);
        row.Add(QStringLiteral("tls"), varchar, QString::number(lTls->currentData().toInt()), false);
        row.ExecuteS(id.isEmpty() ? QStringLiteral("0") : id);
    } catch (const Exception& e) {
        App().ShowMessageError(kProfileNotSaved + e.Message());
        return;
    }
    OdswiezPolaczenia();
    if (const QList<QListWidgetItem*> items = sProfile->findItems(fName, Qt::MatchExactly); !items.isEmpty())
        sProfile->setCurrentItem(items.first());
    // A password the user emptied leaves the store as well: kept there, it would still log
    // in. An edit left empty before the store answered, or on a new profile, keeps what the
    // store has: the account's password serves projects and open documents of the server too.
    const QString password = lHaslo->text();
    const QString account = ProfileAccount(lUzytkownik->text(), lAdres->text(), lPort->text());
    if (password.isEmpty()) {
        if (FPasswordKnown)
            Secrets().Remove(account, this, [](const SecretAnswer& answer) {
                if (!answer.Ok())
                    App().ShowMessageError(
                        QStringLiteral("Profil zapisano bez hasła, ale nie udało się usunąć hasła z magazynu haseł.\n") +
                        answer.error);
            });
        return;
    }
    Secrets().Store(account, password, this,
                    [](const SecretAnswer& answer) {
                        if (!answer.Ok())
                            App().ShowMessageError(
                                QStringLiteral("Profil zapisano bez hasła: nie udało się go zachować w magazynie "
                                               "haseł.\n") +
                                answer.error);
                    });
}

void TfFTP::mnUsunProfilClick()
{
    QListWidgetItem* item = sProfile->currentItem();
    TLumDatabase* db = ProfilesDatabase();
    if (!item || !db)
        return;
    const QString name = item->text();
    // The account's password stays in the store: projects and documents of that server use it.
    if (!DeleteProfileAsked(*db, kTable, name))
        return;
    OdswiezPolaczenia();
}

void TfFTP::btnNowyClick()
{
    ++FProfilePick;
    fName.clear();
    lAdres->clear();
    lUzytkownik->clear();
    lHaslo->clear();
    FPasswordKnown = false;
    lKatalog->clear();
    lPort->setText(QStringLiteral("21"));
    SetTlsMode({});
}

void TfFTP::SetTlsMode(const QString& stored)
{
    // Nothing stored (a new site, a profile from before the choice): TLS where the server
    // offers it; a number this version does not know is read the same way.
    bool number = false;
    const int mode = stored.toInt(&number);
    const int index = number ? lTls->findData(mode) : -1;
    lTls->setCurrentIndex(index >= 0 ? index : lTls->findData(int(FtpTlsMode::IfOffered)));
}
