// The site profiles of the FTP window's page "Połączenie": named sets of connection values
// in the table tx_ftpprofiles of the settings database, kept by the shared profile list. The
// passwords are kept in the secret store under the server's account.

#include "remote/mFTP.h"
#include "remote/ProfileList.h"
#include "remote/ProfilePasswords.h"

#include "platform/AppServices.h"
#include "platform/SecretStore.h"
#include "storage/database/LumTable.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumInsertUpdateRow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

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
    TProfileList::TBinding binding;
    binding.Table = QStringLiteral("tx_ftpprofiles");
    binding.RowAccount = [](const TLumTable& row) {
        return ProfileAccount(row.GetFieldByName(QStringLiteral("username")),
                              row.GetFieldByName(QStringLiteral("address")), row.GetFieldByName(QStringLiteral("port")));
    };
    binding.ShownAccount = [this] { return ProfileAccount(lUzytkownik->text(), lAdres->text(), lPort->text()); };
    binding.Show = [this](const TLumTable& row) {
        lAdres->setText(row.GetFieldByName(QStringLiteral("address")));
        lPort->setText(row.GetFieldByName(QStringLiteral("port")));
        lUzytkownik->setText(row.GetFieldByName(QStringLiteral("username")));
        lHaslo->clear();
        FPasswordKnown = false;
        lKatalog->setText(row.GetFieldByName(QStringLiteral("path")));
        lPassive->setChecked(row.GetFieldByName(QStringLiteral("passive")) == QLatin1String("1"));
        SetTlsMode(row.GetFieldByName(QStringLiteral("tls")));
    };
    binding.ShowPassword = [this](const SecretAnswer& answer, const QString& legacy) {
        // A store that could not answer says nothing about the password.
        FPasswordKnown = answer.Ok();
        if (answer.found)
            lHaslo->setText(answer.secret.Text());
        else
            lHaslo->setText(legacy);
    };
    binding.Bind = [this](TLumInsertUpdateRow& row) {
        const QString varchar = QStringLiteral("varchar");
        row.Add(QStringLiteral("address"), varchar, lAdres->text(), false);
        row.Add(QStringLiteral("port"), varchar, lPort->text(), false);
        row.Add(QStringLiteral("username"), varchar, lUzytkownik->text(), false);
        row.Add(QStringLiteral("path"), varchar, lKatalog->text(), false);
        row.Add(QStringLiteral("passive"), QStringLiteral("int"), lPassive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), false);
        row.Add(QStringLiteral("tls"), varchar, QString::number(lTls->currentData().toInt()), false);
    };
    binding.Refresh = [this] { OdswiezPolaczenia(); };
    FProfiles = std::make_unique<TProfileList>(this, sProfile, fName, std::move(binding));

    connect(sProfile, &QListWidget::itemClicked, this, [this] { sProfilClick(); });
    connect(sProfile, &QListWidget::itemDoubleClicked, this, &TfFTP::sProfileDblClick);
    connect(mnUsunProfil, &QAction::triggered, this, &TfFTP::mnUsunProfilClick);
    connect(btnNowy, &QPushButton::clicked, this, &TfFTP::btnNowyClick);
    connect(btnZapiszProfil, &QPushButton::clicked, this, &TfFTP::btnZapiszProfilClick);
    connect(btnZapiszProfilJako, &QPushButton::clicked, this, &TfFTP::btnZapiszProfilJakoClick);
    // A password typed by the user wins over one still on its way from the store.
    connect(lHaslo, &QLineEdit::textEdited, this, [this] {
        FProfiles->DropPendingPassword();
        FPasswordKnown = true;
    });
    OdswiezPolaczenia();
}

void TfFTP::OdswiezPolaczenia()
{
    const bool available = ProfilesDatabase() != nullptr;
    if (available != ProfilesAvailable) {
        ProfilesAvailable = available;
        SetSettingsEnabled(btnPolacz->isEnabled());
    }
    FProfiles->Fill();
}

void TfFTP::sProfilClick(std::function<void()> then)
{
    FProfiles->LoadSelected(std::move(then));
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
    if (FProfiles->AskNewName(lAdres->text() + QLatin1Char('/') + lKatalog->text() + QLatin1Char(':') +
                              lUzytkownik->text()))
        SaveProfile();
}

void TfFTP::SaveProfile()
{
    if (!FProfiles->Save())
        return;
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
    FProfiles->StorePassword(account, password);
}

void TfFTP::mnUsunProfilClick()
{
    FProfiles->DeleteSelected();
}

void TfFTP::btnNowyClick()
{
    FProfiles->DropPendingPassword();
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
