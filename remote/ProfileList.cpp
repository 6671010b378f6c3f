/*
 * Keeps a list of saved profiles in step with one database table, while their passwords go through
 * the secret store. FBinding supplies the table's name and the steps that read and show its
 * fields, so nothing here depends on a particular form. Save needs a name in FName, which
 * LoadSelected or AskNewName provides, and does not store the password: that is StorePassword's
 * separate call. Fill, LoadSelected and Save show database errors to the user instead of passing
 * them on.
 */
#include "remote/ProfileList.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/SecretStore.h"
#include "remote/ProfilePasswords.h"
#include "remote/ProfileRows.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumInsertUpdateRow.h"

#include <QListWidget>

namespace {

// The settings file's own words come after ours: they are the library's, in English.
const QString kProfilesNotRead =
    QStringLiteral("Nie udało się odczytać listy zapisanych profili. Komunikat bazy danych:\n");
const QString kProfileNotRead = QStringLiteral("Nie udało się odczytać profilu. Komunikat bazy danych:\n");
const QString kProfileNotSaved = QStringLiteral("Nie udało się zapisać profilu. Komunikat bazy danych:\n");

}  // namespace

TProfileList::TProfileList(QWidget* Window, QListWidget* List, QString& Name, TBinding Binding)
    : FWindow(Window), FList(List), FName(Name), FBinding(std::move(Binding))
{
}

void TProfileList::Fill()
{
    FList->clear();
    TLumDatabase* db = ProfilesDatabase();
    if (!db)
        return;
    try {
        if (!FPasswordsMoved) {
            // Set before the move, so a move that throws is not repeated by later fills. Without a
            // database the flag stays unset, and a later Fill still tries.
            FPasswordsMoved = true;
            MovePasswords();
        }
        FList->addItems(ProfileNames(*db, FBinding.Table));
    } catch (const Exception& e) {
        App().ShowMessageError(kProfilesNotRead + e.Message());
    }
}

void TProfileList::MovePasswords()
{
    TLumDatabase* db = ProfilesDatabase();
    // A table name cannot be a bound parameter, so it is put into the text; values such as the
    // profile's name are bound.
    auto rows = db->GetTable(QStringLiteral("SELECT * FROM %1 WHERE password<>''").arg(FBinding.Table));
    while (rows && !rows->Eof()) {
        const qint64 id = rows->GetFieldByName(QStringLiteral("id")).toLongLong();
        const QString password = rows->GetFieldByName(QStringLiteral("password"));
        const QString account = FBinding.RowAccount(*rows);
        // The store's answer may empty the row's password: the table is read past it first.
        rows->Next();
        MoveProfilePassword(FWindow, FBinding.Table, id, account, password);
    }
}

// The fields are shown at once, the password only when the store answers. then runs after the
// password is shown, and not at all when the load ends early or its answer is outdated.
void TProfileList::LoadSelected(std::function<void()> then)
{
    QListWidgetItem* item = FList->currentItem();
    TLumDatabase* db = ProfilesDatabase();
    if (!item || !db)
        return;
    std::unique_ptr<TLumTable> row;
    try {
        row = db->GetRow(QStringLiteral("SELECT * FROM %1 WHERE name=?").arg(FBinding.Table), {item->text()});
    } catch (const Exception& e) {
        App().ShowMessageError(kProfileNotRead + e.Message());
        return;
    }
    // A profile deleted meanwhile (by another instance) changes nothing.
    if (!row || row->Eof())
        return;
    FName = row->GetFieldByName(QStringLiteral("name"));
    FBinding.Show(*row);
    // A row not yet moved into the store still answers with its own password.
    const QString legacy = row->GetFieldByName(QStringLiteral("password"));
    const quint64 pick = ++FPick;
    const QString name = FName;
    Secrets().Lookup(FBinding.ShownAccount(), FWindow,
                     [this, pick, name, legacy, then = std::move(then)](const SecretAnswer& answer) {
                         // Answers can come late. If A and then B is picked, A's answer carries 1
                         // while FPick is 2, and is dropped. The name check also drops an answer
                         // when FName has changed without a new load.
                         if (pick != FPick || name != FName)
                             return;
                         FBinding.ShowPassword(answer, legacy);
                         if (then)
                             then();
                     });
}

bool TProfileList::AskNewName(const QString& Proposed)
{
    TLumDatabase* db = ProfilesDatabase();
    if (!db)
        return false;
    // A name already in use is offered before the proposed one. The question works on a copy, so
    // FName stays as it was if no name is given.
    QString name = FName.isEmpty() ? Proposed : FName;
    if (!AskNewProfileName(*db, FBinding.Table, name))
        return false;
    FName = name;
    return true;
}

bool TProfileList::Save()
{
    TLumDatabase* db = ProfilesDatabase();
    if (!db || FName.isEmpty())
        return false;
    try {
        // When no row has this name the query gives its default "0"; an empty id is turned into
        // "0" as well before ExecuteS.
        const QString id = db->GetValue(QStringLiteral("SELECT id FROM %1 WHERE name=?").arg(FBinding.Table),
                                        QStringLiteral("0"), 0, {FName});
        TLumInsertUpdateRow row(db, FBinding.Table);
        // Values are written with their leading and trailing spaces.
        row.setTrimValues(false);
        const QString varchar = QStringLiteral("varchar");
        row.Add(QStringLiteral("name"), varchar, FName, false);
        FBinding.Bind(row);
        // The password goes to the secret store; the file never holds it.
        row.Add(QStringLiteral("password"), varchar, QString(), false);
        row.ExecuteS(id.isEmpty() ? QStringLiteral("0") : id);
    } catch (const Exception& e) {
        App().ShowMessageError(kProfileNotSaved + e.Message());
        return false;
    }
    FBinding.Refresh();
    // Looked up after Refresh, since a refilled list has new items; if the name is not found, the
    // current item is left alone.
    if (const QList<QListWidgetItem*> items = FList->findItems(FName, Qt::MatchExactly); !items.isEmpty())
        FList->setCurrentItem(items.first());
    return true;
}

void TProfileList::StorePassword(const QString& Account, const QString& Password)
{
    // The answer may come after this call has returned. The handler captures nothing, so it does
    // not depend on this object still being there, and a failure leaves the saved row as it is.
    Secrets().Store(Account, Password, FWindow, [](const SecretAnswer& answer) {
        if (!answer.Ok())
            App().ShowMessageError(
                QStringLiteral("Profil zapisano bez hasła: nie udało się go zachować w magazynie haseł.\n") +
                answer.error);
    });
}

void TProfileList::DeleteSelected()
{
    QListWidgetItem* item = FList->currentItem();
    TLumDatabase* db = ProfilesDatabase();
    if (!item || !db)
        return;
    if (!DeleteProfileAsked(*db, FBinding.Table, item->text()))
        return;
    // Refresh may refill the list, and clearing it deletes its items, so item must not be used
    // after this.
    FBinding.Refresh();
}
