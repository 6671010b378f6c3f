#pragma once
// The rows of one query read forward, a block at a time, for views that show them as the
// user scrolls: a result of a million rows costs the rows looked at, not the whole answer.
// The statement runs when the reader is opened (through TLumDatabase::OpenBlockReader);
// each block takes the database's busy lock while it reads. Fields read as TLumTable's
// GetFields reads them.
//
// The reader keeps a query open on the database's connection: drop it before the
// database, and before other statements on engines that allow one open result per
// connection (a server's later statement ends the pending one there).

#include "storage/database/LumResultSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSqlQuery;
class TLumDatabase;

class TLumBlockReader {
public:
    ~TLumBlockReader();
    TLumBlockReader(const TLumBlockReader&) = delete;
    TLumBlockReader& operator=(const TLumBlockReader&) = delete;

    // False for a statement that gives no rows at all (a change, a SET): it has run.
    bool IsSelect() const { return FSelect; }
    int ColCount() const { return static_cast<int>(FNames.size()); }
    // As the engine spells them (Firebird's capitals in small letters, as TLumTable).
    const QStringList& ColumnNames() const { return FNames; }
    // The table each column comes from, as the driver reports it; empty for expressions
    // and where the engine does not say.
    const QStringList& ColumnTables() const { return FTables; }
    // Up to Count rows, fewer (or none) once the end is reached. Raises EDatabaseError
    // when the engine fails mid-way; the reader is then at its end.
    QList<QStringList> ReadBlock(int Count);
    bool AtEnd() const { return FAtEnd; }
    qint64 RowsRead() const { return FRowsRead; }
    // Gives the query back to the connection; the rows not read are not read.
    void Close();

private:
    friend class TLumDatabase;
    TLumBlockReader(TLumDatabase* DB, std::unique_ptr<QSqlQuery> Query, bool SqliteDeclared);

    TLumDatabase* FDB;
    std::unique_ptr<QSqlQuery> FQuery;
    QStringList FNames;
    QStringList FTables;
    std::vector<TLumFieldKind> FKinds;
    bool FAnsiBlobs = false;
    bool FSelect = false;
    bool FAtEnd = true;
    qint64 FRowsRead = 0;
};
