/*
 * Moves a clear-text profile password out of the settings database in two steps: the secret store
 * is asked first, and only its good answer lets the callback blank the row.
 */
#include "remote/ProfilePasswords.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/SecretStore.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/MainConfig.h"

TLumDatabase* ProfilesDatabase()
{
    TLumConfig* config = MainConfig();
    return config ? config->LumDB() : nullptr;
}

void MoveProfilePassword(QObject* Receiver, const QString& Table, qint64 Id, const QString& Account,
                         const QString& Password)
{
    // The callback keeps its own copies of the arguments and looks the database up again, as it
    // may be gone when the answer comes.
    Secrets().Store(Account, Password, Receiver, [Table, Id, Password](const SecretAnswer& answer) {
        TLumDatabase* db = ProfilesDatabase();
        if (!answer.Ok() || !db)
            return;
        try {
            // Overwritten, not merely released: the old text must leave the file.
            db->ExecSQLInline(QStringLiteral("PRAGMA secure_delete = ON"));
            // Matching the old password as well spares a row whose password has changed since.
            db->ExecSQL(QStringLiteral("UPDATE %1 SET password='' WHERE id=? AND password=?").arg(Table), {Id, Password});
            db->ExecSQLInline(QStringLiteral("PRAGMA secure_delete = OFF"));
        } catch (const Exception& e) {
            App().ShowMessageError(e.Message());
        }
    });
}
