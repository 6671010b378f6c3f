#pragma once
// The one SQL dialect callers write (close to MySQL: LIMIT offset,count, ALTER TABLE ...
// MODIFY/CHANGE/ADD/DROP/RENAME TO, DESCRIBE t, SHOW TABLES) and what it becomes on each
// engine. Pure functions of their arguments: no connection, no state, so every engine's
// rules are tested without a server.
//
// Values never go into statement text: rewrites that need one return it as a bound
// parameter ("?"), and RenderForLog shows the statement as a literal text for the log.

#include "platform/Exception.h"
#include "platform/FixedFormats.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace LumSql {

enum class TEngine { SQLite, MySQL, PostgreSQL, MSSQL, Firebird, Other };

// Operation codes of the change event.
enum TOperation : int {
    opOther = 1,
    opUpdate = 2,
    opDelete = 3,
    opInsert = 4,
    opAlterTable = 5,
    opCreateTable = 6,
    opDropTable = 7,
    opBeginTransaction = 8,
    opCommit = 9,
    opRollback = 10,
};

// The engine name of a protocol: lower-cased and trimmed; "firebird…", "oracle…",
// "sqlite…", "mssql…" by prefix, "mariadb…" is "mysql", anything else stays itself.
QString NormaliseProtocol(const QString& protocol);
TEngine EngineOf(const QString& dbProtocol);

// The lower-cased text up to its first blank.
QString FirstWord(const QString& sql);

struct TStatementKind {
    int code = opOther;
    QString table;  // the word after the statement's keywords, case kept; empty for opOther
};
TStatementKind ClassifyStatement(const QString& sql);

// A statement with its bound values, in order of the "?" placeholders.
struct TSqlText {
    QString text;
    QVariantList params;
};

// ALTER TABLE for the engine. `before` runs first, and the statement with it in one
// transaction: the Firebird rename is two catalogue updates that must not stop half-way.
// `refusal` says why the engine cannot do what is asked; nothing is run then.
struct TAlterRewrite {
    TSqlText statement;
    QList<TSqlText> before;
    QString refusal;
};
// `serverMajorVersion`: the server's major version (Firebird), 0 when not known.
TAlterRewrite RewriteAlter(TEngine engine, const QString& sql, const QString& table, int serverMajorVersion = 0);

// The query whose one value is the server's version text; empty where no rewrite needs it.
QString ServerVersionQuery(TEngine engine);
// The major number of a version text ("3.0.11", "WI-V2.5.9.27139"); 0 when it names none.
int MajorVersion(const QString& versionText);

// A query for the engine: DESCRIBE, SHOW TABLES and row limits. `skipRows` leading rows
// are to be skipped by the cursor (SQL Server pages with TOP only).
struct TQueryRewrite {
    TSqlText query;
    int skipRows = 0;
};
TQueryRewrite RewriteQuery(TEngine engine, const QString& sql, int limitA, int limitB, const QString& dbName);

// A trailing top-level "LIMIT a[,b]" of a statement (never one inside literals, comments
// or parentheses). `simple` when a and b are plain numbers and nothing but ";" follows.
struct TLimitClause {
    bool found = false;
    bool simple = false;
    qsizetype start = -1;  // position of the blank run before LIMIT
    QString first;         // a (or n without a comma)
    QString second;        // b; empty without a comma
};
TLimitClause FindLimitClause(TEngine engine, const QString& sql);

// How the key of an inserted row is read back in the same statement.
struct TInsertKeyForm {
    enum Kind { FromDriver, ReturningRow, SecondResult, None };
    QString text;
    Kind kind = FromDriver;
};
// keyInTable: the table is known to have the key column (Firebird can then be asked for
// the key even where the statement leaves it out; elsewhere it is not needed).
TInsertKeyForm InsertKeyForm(TEngine engine, const QString& sql, const QString& keyColumn, bool keyInTable = false);

// ---- literals (for texts callers build and for the log) ----
// Every "'" doubled; a backslash doubled only where the engine reads it as an escape (MySQL).
QString AddSlashes(TEngine engine, const QString& S);
// A value as a literal: quoted unless `fType` is not "varchar" and the value is a plain
// number or NULL, so no value can change what the statement does.
QString QuoteValue(TEngine engine, const QString& S, const QString& fType);
QString AddDate(TEngine engine, TDateTime value);
QString AddDateTime(TEngine engine, TDateTime value);
// Texts are read as a date and time (EConvertError when they are none) on SQL Server;
// elsewhere they are quoted as given.
QString AddDate(TEngine engine, const QString& N, const QString& MT);
QString AddDateTime(TEngine engine, const QString& N);
// A date and time text ("yyyy-MM-dd hh:mm:ss[.fff][ +hh:mm]", or a time alone) as a SQL
// Server value of `type`: the date without its dashes, which that engine reads the same
// under every language setting of the session.
QString MssqlDate(const QString& text, const QString& type);

QString QuoteIdentifier(TEngine engine, const QString& name);
// A plain name (letters, digits, "_", not starting with a digit) stays bare, so statement
// texts read as written; anything else is quoted.
// The name as the engine's catalogue holds it: Firebird keeps an unquoted name in capitals.
QString CatalogueName(TEngine engine, const QString& name);
// A result column's name as callers read it: Firebird's capitals of an unquoted name in
// small letters, as the caller wrote it and the other engines answer.
QString ResultColumnName(TEngine engine, const QString& name);
QString IdentifierForSql(TEngine engine, const QString& name);

// A bound value marked so the log shows "'***'" in its place.
struct TSecretValue {
    QVariant value;
};
QVariant Secret(const QVariant& value);
bool IsSecret(const QVariant& value);
QVariant BindableValue(const QVariant& value);

QString LiteralForLog(TEngine engine, const QVariant& value);
// The statement with each placeholder replaced by its value's literal, and every password
// literal ("PASSWORD 'x'", "IDENTIFIED BY 'x'", "PRAGMA key='x'") masked.
QString RenderForLog(TEngine engine, const QString& text, const QVariantList& params = {});
QString MaskSecrets(TEngine engine, const QString& text);

// Engine messages that mean the connection went away.
bool IsLostConnection(const QString& message);

// The key a change event reports for an UPDATE or DELETE: the number after a final
// " where id=" of the lower-cased text, or `id` when the condition is not on the key.
qint64 TriggerId(const QString& lowerText, qint64 id);

}  // namespace LumSql

Q_DECLARE_METATYPE(LumSql::TSecretValue)
