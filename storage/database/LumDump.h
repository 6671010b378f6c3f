#pragma once
// The dump of a connected database: its tables (schema, keys, indexes, key counters) and
// rows written as an SQL script for the same engine, and such a script run back. One is
// bound to every connected TLumDatabase (TLumDatabase::Dump()).
//
// The script rebuilds into an empty database: it creates, it never drops. Restoring runs
// it in one transaction where the engine can take its schema statements back (SQLite,
// PostgreSQL): a script that fails half way leaves nothing. MySQL ends a transaction at
// each schema statement, so there the statements before the failing one stay done.

#include "storage/database/LumSqlDialect.h"

#include <QString>
#include <QStringList>

class QIODevice;
class TLumDatabase;

class TLumDump {
public:
    explicit TLumDump(TLumDatabase* DB) : FDB(DB) {}

    // The tables to write; empty: every table of the database.
    QStringList TableNames;

    // Writes the script to Out. Raises EDatabaseError (an engine without a dump here, a
    // statement that fails, a device that refuses the bytes).
    void Backup(QIODevice& Out);
    // Writes the script to the file, which appears whole or not at all: a failure leaves
    // an existing file as it was. Raises EDatabaseError.
    void BackupToFile(const QString& FileName);
    QString BackupToString();

    // Runs the script's statements in order. Raises EDatabaseError with the statement that
    // failed, after taking back what the engine can take back.
    void Restore(const QString& Script);
    void RestoreFromFile(const QString& FileName);

    // The script's statements, split at the semicolons that end them (not those inside
    // literals, quoted names, comments or a trigger's body).
    static QStringList SplitScript(const QString& Script, LumSql::TEngine Engine);

private:
    TLumDatabase* FDB;
};
