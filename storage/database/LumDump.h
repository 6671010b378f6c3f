#pragma once
// The dump of a connected database: its tables (schema, keys, indexes, key counters) and
// rows written as an SQL script for the same engine, and such a script run back. One is
// bound to every connected TLumDatabase (TLumDatabase::Dump()).
//
// The script rebuilds into an empty database: it creates, it never drops. Restoring runs
// it in one transaction where the engine can take its schema statements back (SQLite,
// PostgreSQL, SQL Server): a script that fails half way leaves nothing. MySQL ends a transaction at
// each schema statement, so there the statements before the failing one stay done.
// Firebird takes schema statements in a transaction but lets no row into a table before
// the transaction that made it has committed: the script runs in steps, a commit before
// each row statement that follows schema statements (the script itself: its generators
// and tables, then everything else). When a later step fails, it is rolled back and
// what the earlier steps created is dropped again, newest first; anything that cannot be
// dropped is named in the error. Rows a script writes into tables it did not create are
// not taken back once a step with them has committed.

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
    // literals, quoted names, comments or a trigger's body). On Firebird "SET TERM x"
    // makes x the terminator until the next one; it is not a statement of its own.
    static QStringList SplitScript(const QString& Script, LumSql::TEngine Engine);

private:
    // Runs one statement of a script (`done` before it). Raises with the statement.
    void run(const QString& statement, int done);
    void restoreInSteps(const QStringList& statements);

    TLumDatabase* FDB;
};
