#pragma once
// The dump of a SQL Server database, in two halves: the catalogue's answers (tables,
// columns with their types, identity, keys, checks, indexes, foreign keys, rows) as plain
// data, and the script written from them. The live catalogue reads the sys views of the
// connection's default schema; the writer never touches a connection, so the script it
// makes for given answers is checked without a server.
//
// The script rebuilds into an empty database: per table its CREATE TABLE (keys and checks
// inside), its rows (an identity column's own values kept with SET IDENTITY_INSERT), the
// identity counter where the source's had run ahead, its indexes; the foreign keys last,
// once every table holds its rows.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TLumDatabase;

namespace LumDumpMssql {

struct TColumn {
    QString name;
    QString type;       // the system type's name: "int", "nvarchar", "datetime2", ...
    int maxLength = 0;  // in bytes as the catalogue keeps it; -1 for (max)
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    QString collation;    // only where it differs from the database's own
    QString defaultName;  // the default's constraint, with its definition
    QString defaultDefinition;
    bool identity = false;
    QString seed;  // of an identity column, as the catalogue writes them
    QString increment;
    QString lastValue;  // the identity's last value drawn; empty when none has been
    QString computed;   // the expression of a computed column
    bool persisted = false;
};

struct TKeyColumn {
    QString name;
    bool descending = false;
};

struct TKey {
    QString name;
    bool primary = false;
    bool clustered = false;
    QList<TKeyColumn> columns;
};

struct TCheck {
    QString name;
    QString definition;
};

struct TIndex {
    QString name;
    bool unique = false;
    bool clustered = false;
    QList<TKeyColumn> columns;
    QStringList included;
    QString filter;
};

struct TForeignKey {
    QString name;
    QStringList columns;
    QString referencedTable;
    QStringList referencedColumns;
    QString onDelete;  // as the catalogue describes it: NO_ACTION, CASCADE, SET_NULL, SET_DEFAULT
    QString onUpdate;
};

struct TTable {
    QString name;
    QList<TColumn> columns;
    QList<TKey> keys;
    QList<TCheck> checks;
    QList<TIndex> indexes;
    QList<TForeignKey> foreign;
};

class TCatalogue {
public:
    virtual ~TCatalogue() = default;
    // The tables of the schema by name; `only` empty: all of them.
    virtual QList<TTable> Tables(const QStringList& only) = 0;
    // Runs `select` (RowQuery of the table) and hands over each row's values in turn.
    virtual void Rows(const TTable& table, const QString& select,
                      const std::function<void(const QVariantList&)>& row) = 0;
};

// The query that reads a table's rows in the forms the writer takes: exact numbers and
// dates as the server's own text of them, character data as Unicode text, binary data
// as bytes; computed and row-version columns are left out. Raises EDatabaseError for a
// column of a type the dump cannot write back.
QString RowQuery(const TTable& table);

// A text as a Unicode literal that reads back as exactly that text.
QString TextLiteral(const QString& text);

// Writes the script, one statement or part of one per call of `line`.
void WriteScript(TCatalogue& catalogue, const QStringList& only, const std::function<void(const QString&)>& line);

// The catalogue of the connection's database.
std::unique_ptr<TCatalogue> LiveCatalogue(TLumDatabase& db);

}  // namespace LumDumpMssql
