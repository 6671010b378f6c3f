// The database window's connection profiles: named sets of connection values in the table
// tx_sqlprofiles of the settings file, kept by the shared profile list. Passwords go to the
// secret store under the connection's account. Profile names reach the table only as bound
// values.

#include "remote/mBazaDanych.h"
#include "remote/ProfileList.h"
#include "remote/ProfilePasswords.h"

#include "platform/SecretStore.h"
#include "storage/database/LumInsertUpdateRow.h"
#include "storage/database/LumTable.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Ties the window's connection fields to the shared profile list through callbacks. CreateProfiles
// must run after the controls exist and before any other handler here, since they all go through
// FProfiles. Picking a profile fills the fields, and its password follows separately; saving goes
// the other way, row first and password second. Saved rows and shown fields get their account from
// the same helpers, so a password stored from the fields is found again for the row. A port that
// is not a whole number counts as 0: "3306" gives 3306, "" gives 0.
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

// Reads the fields as they stand now, so editing the address or login makes this a different
// account from the one the profile was loaded with.
QString TfBazaDanych::ProfileAccount() const
{
    return Account(lProtokol->currentText(), lUzytkownik->text(), lAdres->text(), lPort->text(), lBaza->text());
}

void TfBazaDanych::CreateProfiles()
{
    TProfileList::TBinding binding;
    binding.Table = QStringLiteral("tx_sqlprofiles");
    // The column names here, in Show and in Bind must stay the same, or a saved profile would not
    // load back or find its password.
    binding.RowAccount = [](const TLumTable& row) {
        return Account(row.GetFieldByName(QStringLiteral("protocol")), row.GetFieldByName(QStringLiteral("username")),
                       row.GetFieldByName(QStringLiteral("address")), row.GetFieldByName(QStringLiteral("port")),
                       row.GetFieldByName(QStringLiteral("database")));
    };
    binding.ShownAccount = [this] { return ProfileAccount(); };
    binding.Show = [this](const TLumTable& row) {
        // MatchFixedString ignores case, so "mysql" finds "MySQL"; a protocol that is not in the
        // list gives -1 and leaves the choice alone.
        const int protocol = lProtokol->findText(row.GetFieldByName(QStringLiteral("protocol")), Qt::MatchFixedString);
        // Loading is not choosing: the MySQL defaults must not overwrite the profile's values.
        {
            const QSignalBlocker quiet(lProtokol);
            if (protocol >= 0)
                lProtokol->setCurrentIndex(protocol);
        }
        lAdres->setText(row.GetFieldByName(QStringLiteral("address")));
        lPort->setText(row.GetFieldByName(QStringLiteral("port")));
        lUzytkownik->setText(row.GetFieldByName(QStringLiteral("username")));
        lBaza->setText(row.GetFieldByName(QStringLiteral("database")));
        lHaslo->clear();
        // Called by hand because the combo's change signal was blocked above.
        UpdatePasswordField();
    };
    // The store's answer wins over the legacy text, which serves when the store has nothing. A
    // disabled field stays empty.
    binding.ShowPassword = [this](const SecretAnswer& answer, const QString& legacy) {
        if (lHaslo->isEnabled())
            lHaslo->setText(answer.found ? answer.secret.Text() : legacy);
    };
    binding.Bind = [this](TLumInsertUpdateRow& row) {
        const QString varchar = QStringLiteral("varchar");
        row.Add(QStringLiteral("protocol"), varchar, lProtokol->currentText(), false);
        row.Add(QStringLiteral("address"), varchar, lAdres->text(), false);
        row.Add(QStringLiteral("port"), varchar, lPort->text(), false);
        row.Add(QStringLiteral("username"), varchar, lUzytkownik->text(), false);
        row.Add(QStringLiteral("database"), varchar, lBaza->text(), false);
    };
    binding.Refresh = [this] { OdswiezListeProfili(); };
    FProfiles = std::make_unique<TProfileList>(this, sProfile, fName, std::move(binding));

    connect(sProfile, &QListWidget::itemClicked, this, [this] { sProfileDblClick(); });
    // Connecting waits in the callback until the password has arrived. The button is tested at
    // that moment, not at the click, so a profile opened while it is disabled is just loaded.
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
    connect(lHaslo, &QLineEdit::textEdited, this, [this] { FProfiles->DropPendingPassword(); });
}

void TfBazaDanych::OdswiezListeProfili()
{
    FProfiles->Fill();
}

void TfBazaDanych::sProfileDblClick(std::function<void()> then)
{
    FProfiles->LoadSelected(std::move(then));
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
    // With no name left, the next "save" asks for one instead of overwriting the profile shown
    // before.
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

// Suggests address and database as the name, for example "localhost:sales"; when no name is given,
// nothing is saved.
void TfBazaDanych::btnZapiszProfilJakoClick()
{
    if (FProfiles->AskNewName(lAdres->text() + QLatin1Char(':') + lBaza->text()))
        SaveProfile();
}

void TfBazaDanych::SaveProfile()
{
    // The row goes first: if it is not saved, no password is stored for it either.
    if (!FProfiles->Save())
        return;
    // An empty field keeps what the store has for the account.
    const QString password = lHaslo->isEnabled() ? lHaslo->text() : QString();
    if (password.isEmpty())
        return;
    FProfiles->StorePassword(ProfileAccount(), password);
}

void TfBazaDanych::mnUsunProfilClick()
{
    FProfiles->DeleteSelected();
}
