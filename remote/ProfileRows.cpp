/*
 * Works on profile rows by name for whichever table the caller gives, with the table's name
 * written into each statement and a profile's name passed beside it as a bound value.
 */
#include "remote/ProfileRows.h"

#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/UserPrompt.h"
#include "storage/database/LumDatabase.h"

QStringList ProfileNames(TLumDatabase& Db, const QString& Table)
{
    QStringList names;
    // SQL takes no bound parameter for a table name, so it has to become part of the text.
    auto rows = Db.GetTable(QStringLiteral("SELECT name FROM %1 ORDER BY name").arg(Table));
    while (rows && !rows->Eof()) {
        names << rows->GetFields(0);
        rows->Next();
    }
    return names;
}

bool AskNewProfileName(TLumDatabase& Db, const QString& Table, QString& Name)
{
    // Cancel saves nothing, whatever the proposal was.
    if (!InputQuery(QStringLiteral("Podaj nazwę profilu"), QStringLiteral("Nazwa:"), Name) || Name.isEmpty())
        return false;
    try {
        // When the name is taken, Name still holds what the user typed although the result is
        // false.
        if (Db.CountSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE name=?").arg(Table), {Name}) > 0) {
            App().ShowMessageError(QStringLiteral("Istnieje już profil o tej nazwie!"));
            return false;
        }
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Nie udało się sprawdzić nazwy profilu. Komunikat bazy danych:\n") +
                               e.Message());
        return false;
    }
    return true;
}

bool DeleteProfileAsked(TLumDatabase& Db, const QString& Table, const QString& Name)
{
    // The question carries markup, so the name is escaped before it goes between the bold tags.
    if (App().MyMessageBox(QStringLiteral("Na pewno chcesz usunąć profil <b>") + EscapeMarkup(Name) +
                               QStringLiteral("</b>?"),
                           QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Usuwanie profilu")) != mrYes)
        return false;
    try {
        // A name that matches no row deletes nothing and still gives true.
        Db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE name=?").arg(Table), {Name});
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Nie udało się sprawdzić nazwy profilu. Komunikat bazy danych:\n") +
                               e.Message());
        return false;
    }
    return true;
}
