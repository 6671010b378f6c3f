#pragma once
// The compact table description the program creates its tables from, and the schema
// statements it becomes on each engine: CREATE TABLE with its key column, indexes and
// Firebird generator, added columns, the delete trigger, the key counter, the structure
// query and its type vocabulary, the statements that write a blob. Pure functions of their
// arguments, so every engine's texts are tested without a server.
//
// Field-definition text: definitions joined by "@", each "name;type;length;default;index".
// The whole text is lower-cased first. A table name may carry its key column: "table#key".

#include "storage/database/LumSqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LumSchema {

using LumSql::TEngine;
using LumSql::TSqlText;

struct TTableName {
    QString table;                     // lower-cased, without "#key"
    QString key = QStringLiteral("id");  // lower-cased
};
TTableName SplitTableName(const QString& lTableName);

struct TFieldDef {
    QString name;
    QString type;        // the type word without its parentheses ("varchar", "decimal")
    QString typeArgs;    // what stood in the type's parentheses ("100", "10,2"), or empty
    QString length;      // the length part, or the parenthesised text when that part is empty
    QString defaultValue;
    bool index = false;
};
// Definitions without a name are skipped.
QList<TFieldDef> ParseFieldDefinitions(const QString& fTableBody);

// A column or table name as the engine's statements need it: plain names stay bare, so
// statement texts read as written; other names, and the words Firebird reserves that
// tables use ("start", "max"), are quoted.
QString Name(TEngine engine, const QString& name);

// The column type for the engine, with its default clause. Raises EDatabaseError for a
// varchar length that is no number.
QString ColumnType(TEngine engine, const TFieldDef& def);

struct TCreateTable {
    QString table;
    QString key;
    QString create;
    QStringList after;  // the Firebird generator and key trigger, then the indexes, in order
};
TCreateTable CreateTableText(TEngine engine, const QString& lTableName, const QString& fTableBody, bool Temporary,
                             const QString& tableType = QStringLiteral("InnoDB"),
                             const QString& charset = QStringLiteral("utf8mb4"));

// "ALTER TABLE t ADD name type" in the callers' dialect (the statement layer adapts it).
QString AddColumnText(TEngine engine, const QString& table, const TFieldDef& def);

// The BEFORE DELETE trigger "del_" + name on SQLite and MySQL; empty on other engines.
// ":oldid:" in the body (any case) names the key of the row being deleted.
QString TriggerText(TEngine engine, const QString& table, const QString& name, const QString& query);

// Where the key counter of a table continues; empty on SQLite, which has nothing to set.
TSqlText CounterText(TEngine engine, const QString& table, qint64 value);

// The structure query of a table: one row per column, its name first, then its type.
TSqlText StructureQuery(TEngine engine, const QString& table);
// A type text in the layer's one vocabulary: lower case, "int4"/"integer"/"long" are
// "int", "bytea"/"clob" "blob", and so on; a length in parentheses is kept.
QString NormaliseType(const QString& type);

// The statement that writes `bytes` into column `field` of the rows `where` selects (its
// bound values in `whereParams`): one UPDATE with the bytes as one bound value. Written in
// pieces, a large blob would cost the server a copy of the whole column per piece.
TSqlText BlobWriteStatement(TEngine engine, const QString& table, const QString& field, const QString& where,
                            const QVariantList& whereParams, const QByteArray& bytes);

}  // namespace LumSchema
