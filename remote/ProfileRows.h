#pragma once
// What the FTP and the database windows do alike with the named rows of their profile tables
// in the settings database: list the names, ask a name for a new profile, delete one after a
// question. Table is one of the program's own table names, never outside text.

#include <QStringList>

class QString;
class TLumDatabase;

// The profiles' names in name order; raises the database's exception.
QStringList ProfileNames(TLumDatabase& Db, const QString& Table);

// Asks for a profile's name, Name proposed; true when the user gave a name no profile of Table
// has yet (Name is then that name). Cancel, an empty name, a name in use (reported) or a
// database error (reported) give false.
bool AskNewProfileName(TLumDatabase& Db, const QString& Table, QString& Name);

// Deletes profile Name of Table once the user says yes; true when it is gone. A database
// error is reported.
bool DeleteProfileAsked(TLumDatabase& Db, const QString& Table, const QString& Name);
