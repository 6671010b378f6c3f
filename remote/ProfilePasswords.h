#pragma once
// The settings database's connection profiles (FTP and database) and the passwords older
// versions kept in them in clear: each moves to the secret store, and the row's column is
// emptied only once the store holds it.

#include <QtGlobal>

class QObject;
class QString;
class TLumDatabase;

// The settings database holding the profile tables; none before the settings are open.
TLumDatabase* ProfilesDatabase();

// Hands Password, kept in clear in row Id of Table, to the secret store under Account; when the
// store has it, the column is overwritten with an empty text (a store that cannot keep it leaves
// the row as it was, to be moved on a later start). Receiver's end drops the answer.
void MoveProfilePassword(QObject* Receiver, const QString& Table, qint64 Id, const QString& Account,
                         const QString& Password);
