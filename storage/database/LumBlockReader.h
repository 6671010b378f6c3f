#pragma once
// The rows of one query read forward, a block at a time, for views that show them as they
// come: a result of a million rows is kept as compact blocks (LumRowBlock.h), not a text
// per cell. The statement runs when the reader is opened (through
// TLumDatabase::OpenBlockReader); each block takes the database's busy lock while it
// reads. Cells read as TLumTable's GetFields reads them. SQLite's rows come straight from
// the engine's own statement; other engines' through their QtSql driver.
//
// The reader keeps a query open on the database's connection: drop it before the
// database, and before other statements on engines that allow one open result per
// connection (a server's later statement ends the pending one there).

#include "storage/database/LumResultSet.h"
#include "storage/database/LumRowBlock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class QSqlQuery;
class TLumDatabase;
struct sqlite3_stmt;

// Where a result column comes from, as the engine tells it.
struct TLumColumnOrigin {
    QString table;     // the base table, as the catalogue names it; empty for an expression
    QString column;    // the base column
    bool key = false;  // the column is the whole primary key of that table
};

class TLumBlockReader {
public:
    ~TLumBlockReader();
    TLumBlockReader(const TLumBlockReader&) = delete;
    TLumBlockReader& operator=(const TLumBlockReader&) = delete;

    // False for a statement that gives no rows at all (a change, a SET): it has run.
    bool IsSelect() const { return FSelect; }
    // Rows a statement without rows changed, as the engine counts them; -1 where it does not say.
    qint64 RowsAffected() const { return FRowsAffected; }
    int ColCount() const { return static_cast<int>(FNames.size()); }
    // As the engine spells them (Firebird's capitals in small letters, as TLumTable).
    const QStringList& ColumnNames() const { return FNames; }
    // The table each column comes from, as the driver reports it; empty for expressions
    // and where the engine does not say.
    const QStringList& ColumnTables() const { return FTables; }

    // Asks the engine where each column comes from: SQLite's column origin, MariaDB's and
    // Firebird's field descriptions, PostgreSQL's table and column numbers, each with the
    // catalogue's primary key. False, with the reason in OriginsUnknown, where the engine
    // or its client library cannot tell; origins stay empty then.
    bool ResolveOrigins();
    const std::vector<TLumColumnOrigin>& ColumnOrigins() const { return FOrigins; }
    const QString& OriginsUnknown() const { return FOriginsUnknown; }

    // Up to Count rows appended to Block (made for ColCount columns), fewer once the end is
    // reached; the number read. Raises EDatabaseError when the engine fails mid-way (the
    // reader is then at its end).
    int ReadRows(TLumRowBlock& Block, int Count);
    // Up to Count rows as texts.
    QList<QStringList> ReadBlock(int Count);
    bool AtEnd() const { return FAtEnd; }
    qint64 RowsRead() const { return FRowsRead; }
    // Gives the query back to the connection; the rows not read are not read. A reader at
    // its end keeps the query (and what it tells of its columns) until this: close it
    // before other statements on engines with one result per connection.
    void Close();

private:
    friend class TLumDatabase;
    TLumBlockReader(TLumDatabase* DB, std::unique_ptr<QSqlQuery> Query);
    TLumBlockReader(TLumDatabase* DB, sqlite3_stmt* Statement);

    void addValue(TLumRowBlock& block, int column, const QVariant& value);
    void addSqliteValue(TLumRowBlock& block, int column);
    bool resolveSqliteOrigins();
    bool resolveMySqlOrigins();
    bool resolvePostgresOrigins();
    bool resolveFirebirdOrigins();
    // PostgreSQL: each column's table (by its number in the catalogue) and column number,
    // read from the open result through the client library the driver loaded.
    static std::vector<std::pair<unsigned int, int>> postgresColumnSources(const QSqlQuery& q, int columns);

    TLumDatabase* FDB;
    std::unique_ptr<QSqlQuery> FQuery;
    sqlite3_stmt* FStatement = nullptr;
    QStringList FNames;
    QStringList FTables;
    std::vector<TLumFieldKind> FKinds;
    std::vector<TLumColumnOrigin> FOrigins;
    // PostgreSQL: each column's table and column number, read from the result at open.
    std::vector<std::pair<unsigned int, int>> FPostgresColumns;
    QString FOriginsUnknown;
    bool FAnsiBlobs = false;
    bool FSelect = false;
    bool FAtEnd = true;
    qint64 FRowsRead = 0;
    qint64 FRowsAffected = -1;
};
