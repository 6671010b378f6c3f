/*
 * Turns a compact table description into the schema statements of each engine and returns them as
 * text; running them is left to the caller. CreateTableText drives the main path: the table name
 * is split from its key, the body is parsed into field definitions, and Name and ColumnType render
 * those into one CREATE statement plus a list to run after it. Unusable input raises
 * EDatabaseError before any text is returned. The functions share no changing state, just constant
 * word tables, so calls need no particular order.
 */
#include "storage/database/LumSchemaText.h"

#include "storage/BlankText.h"
#include "storage/database/LumDatabaseError.h"

#include <QRegularExpression>
#include <QSet>

namespace LumSchema {

using LumSql::AddSlashes;
using LumSql::IdentifierForSql;

namespace {

// Accepts ASCII digits and nothing else: "50" passes, while "-5", "10,2" and an empty text fail.
// The length goes into varchar(...) unquoted, so this test keeps anything but a number out of the
// statement.
bool isDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The comparison is exact and case-sensitive, which works because ParseFieldDefinitions has
// lower-cased the type words; a definition built elsewhere needs lower-case types too.
bool isOneOf(const QString& s, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (s == QLatin1String(w))
            return true;
    return false;
}

}  // namespace

// The first "#" divides the name: "Orders#OrderId" gives table "orders" and key "orderid". With
// "orders" or "orders#" the key keeps the struct's default, "id".
TTableName SplitTableName(const QString& lTableName)
{
    TTableName out;
    const QString t = lTableName.toLower();
    const qsizetype hash = t.indexOf(u'#');
    if (hash < 0) {
        out.table = t;
        return out;
    }
    out.table = t.left(hash);
    const QString key = t.mid(hash + 1);
    if (!key.isEmpty())
        out.key = key;
    return out;
}

// "Title;VARCHAR(100);;None;1" gives name "title", type "varchar", typeArgs and length "100",
// default "none" and index true. There is no escape for "@" or ";", so a default value cannot
// contain them, and parts after the fifth are ignored.
QList<TFieldDef> ParseFieldDefinitions(const QString& fTableBody)
{
    QList<TFieldDef> out;
    const QString text = fTableBody.toLower();
    for (const QString& definition : text.split(u'@')) {
        if (definition.isEmpty())
            continue;
        QStringList parts = definition.split(u';');
        // Trailing parts may be left out: "qty;int" is padded to five parts so that the reads up
        // to parts[4] stay within the list.
        while (parts.size() < 5)
            parts.append(QString());
        TFieldDef def;
        def.name = TrimBlanks(parts[0]);
        if (def.name.isEmpty())
            continue;
        QString type = TrimBlanks(parts[1]);
        const qsizetype open = type.indexOf(u'(');
        if (open >= 0) {
            // The last closing parenthesis counts, and without one the rest of the text is taken:
            // "decimal(10,2" still gives the arguments "10,2".
            const qsizetype close = type.lastIndexOf(u')');
            def.typeArgs = TrimBlanks(close > open ? type.mid(open + 1, close - open - 1) : type.mid(open + 1));
            type = TrimBlanks(type.left(open));
        }
        def.type = type;
        def.length = TrimBlanks(parts[2]);
        if (def.length.isEmpty())
            def.length = def.typeArgs;
        // Not trimmed, unlike name, type and length: blanks in a default value belong to it.
        def.defaultValue = parts[3];
        def.index = parts[4] == QLatin1String("1") || parts[4] == QLatin1String("true");
        out.append(def);
    }
    return out;
}

namespace {

constexpr int kFirebirdNameLimit = 31;

// Words Firebird 3 reserves: unquoted, a table or column of that name could not be made.
bool IsFirebirdReservedWord(const QString& name)
{
    // Built once, at the first call, and shared by later ones. Entries must be lower case, since
    // the lookup lowers the name first.
    static const QSet<QString> words = [] {
        const char* list[] = {
            "add", "admin", "all", "alter", "and", "any", "as", "at", "avg", "begin", "between", "bigint",
            "bit_length", "blob", "boolean", "both", "by", "case", "cast", "char", "char_length", "character",
            "character_length", "check", "close", "collate", "column", "commit", "connect", "constraint", "corr",
            "count", "covar_pop", "covar_samp", "create", "cross", "current", "current_connection", "current_date",
            "current_role", "current_time", "current_timestamp", "current_transaction", "current_user", "cursor",
            "date", "day", "dec", "decimal", "declare", "default", "delete", "deleting", "deterministic",
            "disconnect", "distinct", "double", "drop", "else", "end", "escape", "execute", "exists", "external",
            "extract", "false", "fetch", "filter", "float", "for", "foreign", "from", "full", "function", "gdscode",
            "global", "grant", "group", "having", "hour", "in", "index", "inner", "insensitive", "insert",
            "inserting", "int", "integer", "into", "is", "join", "leading", "left", "like", "long", "lower", "max",
            "maximum_segment", "merge", "min", "minute", "month", "national", "natural", "nchar", "no", "not",
            "null", "numeric", "octet_length", "of", "offset", "on", "only", "open", "or", "order", "outer", "over",
            "parameter", "plan", "position", "post_event", "precision", "primary", "procedure", "real",
            "record_version", "recreate", "recursive", "references", "regr_avgx", "regr_avgy", "regr_count",
            "regr_intercept", "regr_r2", "regr_slope", "regr_sxx", "regr_sxy", "regr_syy", "release", "return",
            "returning_values", "returns", "revoke", "right", "rollback", "row", "row_count", "rows", "savepoint",
            "scroll", "second", "select", "sensitive", "set", "similar", "smallint", "some", "sqlcode", "sqlstate",
            "start", "stddev_pop", "stddev_samp", "sum", "table", "then", "time", "timestamp", "to", "trailing",
            "trigger", "trim", "true", "union", "unique", "unknown", "update", "updating", "upper", "user", "using",
            "value", "values", "var_pop", "var_samp", "varchar", "variable", "varying", "view", "when", "where",
            "while", "with", "year"};
        QSet<QString> out;
        for (const char* w : list)
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return words.contains(name.toLower());
}

}  // namespace

QString Name(TEngine engine, const QString& name)
{
    // Quoted in capitals, the name is the same one an unquoted reference would mean were
    // it no keyword: the structure cache and quoted references find it as written.
    if (engine == TEngine::Firebird && IsFirebirdReservedWord(name))
        return LumSql::QuoteIdentifier(engine, name.toUpper());
    return IdentifierForSql(engine, name);
}

// Works in two steps: the type word is mapped to the engine's own type, then a default clause is
// added if the definition has one. CreateTableText and AddColumnText both come through here, so a
// column added later gets the same type as one made with its table.
QString ColumnType(TEngine engine, const TFieldDef& def)
{
    const QString& src = def.type;
    QString out;
    // The arguments stand in the order SQLite, MySQL, PostgreSQL, Firebird, SQL Server, which is
    // not the order of the cases; MySQL's text is also the fallback.
    auto pick = [&](const char* sqlite, const char* mysql, const char* pg, const char* firebird, const char* mssql) {
        switch (engine) {
        case TEngine::SQLite:
            return QString::fromLatin1(sqlite);
        case TEngine::PostgreSQL:
            return QString::fromLatin1(pg);
        case TEngine::Firebird:
            return QString::fromLatin1(firebird);
        case TEngine::MSSQL:
            return QString::fromLatin1(mssql);
        default:
            return QString::fromLatin1(mysql);
        }
    };
    if (src == QLatin1String("varchar")) {
        // A varchar without a length becomes varchar(50); a length such as "10,2" raises the error
        // instead of reaching the server.
        const QString len = def.length.isEmpty() ? QStringLiteral("50") : def.length;
        if (!isDigits(len))
            throw EDatabaseError(QStringLiteral("The length of column %1 is not a number: %2").arg(def.name, len));
        out = QStringLiteral("varchar(") + len + u')';
    } else if (src == QLatin1String("int")) {
        out = pick("int", "int", "bigint", "int", "int");
    } else if (src == QLatin1String("float") || src == QLatin1String("double")) {
        // Firebird's FLOAT has single precision: a double column keeps a double's digits.
        out = pick("double", "double", "float", "double precision", "float");
    } else if (src == QLatin1String("text") || src == QLatin1String("longtext")) {
        // SQL Server: a varchar column passes text through the server's code page and would
        // drop every letter outside it; nvarchar keeps all of Unicode.
        out = pick("text", "longtext", "text", "blob", "nvarchar(max)");
    } else if (src == QLatin1String("blob") || src == QLatin1String("longblob")) {
        // Binary on SQL Server too: a varchar column would pass the bytes through a code page.
        out = pick("blob", "longblob", "bytea", "blob", "varbinary(max)");
    } else if (src == QLatin1String("date")) {
        out = pick("date", "date", "date", "date", "datetime");
    } else if (src == QLatin1String("datetime")) {
        out = pick("datetime", "datetime", "timestamp", "timestamp", "datetime");
    } else if (src == QLatin1String("timestamp")) {
        // SQL Server's own timestamp type is a row version and holds no date, so datetime stands
        // in, with a default clause that fills in the current time.
        out = pick("timestamp", "timestamp", "timestamp", "timestamp", "datetime not null default (getdate())");
    } else {
        // A type the table does not know keeps its own arguments: decimal(10,2) stays that.
        out = def.typeArgs.isEmpty() ? src : src + u'(' + def.typeArgs + u')';
    }
    // Upper-cased before the default clause is added, so the value keeps its case: VARCHAR(20)
    // default 'none'.
    if (engine == TEngine::SQLite)
        out = out.toUpper();

    if (def.defaultValue.isEmpty())
        return out;
    if (engine == TEngine::MSSQL && (src == QLatin1String("date") || src == QLatin1String("datetime")))
        return out;
    QString value = def.defaultValue;
    if (value == QLatin1String("1899-12-30")) {
        value = QStringLiteral("1900-12-30");
        if (engine == TEngine::MSSQL)
            value.remove(u'-');
    }
    // These types get their default as an escaped string literal. Others, timestamp among them,
    // take it as raw SQL: "0" for an int gives int default 0, and current_timestamp stays an
    // expression. The description must hold valid SQL for those types.
    if (isOneOf(src, {"varchar", "blob", "longblob", "text", "longtext", "date", "datetime"}))
        return out + QStringLiteral(" default '") + AddSlashes(engine, value) + u'\'';
    return out + QStringLiteral(" default ") + value;
}

// The caller has to run create first, then the entries of after in their order. For "Orders" with
// "title;varchar(20);;;1" SQLite gets CREATE TABLE orders (id INTEGER PRIMARY KEY
// AUTOINCREMENT,title VARCHAR(20)), then CREATE INDEX iorders0 ON orders (title).
TCreateTable CreateTableText(TEngine engine, const QString& lTableName, const QString& fTableBody, bool Temporary,
                             const QString& tableType, const QString& charset)
{
    const TTableName tn = SplitTableName(lTableName);
    // The suffix "_id_seq" takes 7 bytes, which leaves 24 for the table name: 24 + 7 = 31 passes,
    // 25 + 7 = 32 raises the error. Bytes are counted in UTF-8, so a letter outside ASCII costs
    // two or more.
    if (engine == TEngine::Firebird) {
        // Firebird 3 cuts no name: it refuses one longer than 31 bytes, and half the table's
        // statements would have run by then. The generator's name is the longest one made.
        QStringList names{tn.table + QStringLiteral("_id_seq"), tn.key};
        for (const TFieldDef& def : ParseFieldDefinitions(fTableBody))
            names << def.name;
        for (const QString& name : names)
            if (name.toUtf8().size() > kFirebirdNameLimit)
                throw EDatabaseError(QStringLiteral("The name %1 is longer than the %2 bytes Firebird allows: the table "
                                                    "%3 was not created")
                                         .arg(name)
                                         .arg(kFirebirdNameLimit)
                                         .arg(tn.table));
    }
    TCreateTable out;
    out.table = tn.table;
    out.key = tn.key;
    const QString table = Name(engine, tn.table);
    const QString key = Name(engine, tn.key);

    QString s = QStringLiteral("CREATE ") + (Temporary ? QStringLiteral("TEMPORARY ") : QString()) +
                QStringLiteral("TABLE ") + table + QStringLiteral(" (");
    switch (engine) {
    case TEngine::SQLite:
        // SQLite accepts AUTOINCREMENT just on a column declared INTEGER PRIMARY KEY, so the key
        // is declared inline and not in a clause of its own.
        s += key + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT,");
        break;
    case TEngine::PostgreSQL:
        s += key + QStringLiteral(" SERIAL,PRIMARY KEY(") + key + QStringLiteral("),");
        break;
    case TEngine::Firebird:
        s += key + QStringLiteral(" INTEGER, PRIMARY KEY(") + key + QStringLiteral("),");
        break;
    case TEngine::MSSQL:
        s += key + QStringLiteral(" INT NOT NULL IDENTITY(1,1),");
        break;
    default:
        s += key + QStringLiteral(" INT NOT NULL AUTO_INCREMENT, PRIMARY KEY(") + key + QStringLiteral("),");
        break;
    }

    // Index statements need the finished table, so they are gathered here and returned in after.
    // Their numbers count indexed columns: with a and c indexed and b not, table t gets it0 on a
    // and it1 on c.
    QStringList indexes;
    for (const TFieldDef& def : ParseFieldDefinitions(fTableBody)) {
        s += Name(engine, def.name) + u' ' + ColumnType(engine, def) + u',';
        if (def.index)
            indexes << QStringLiteral("CREATE INDEX ") +
                           Name(engine, QStringLiteral("i") + tn.table + QString::number(indexes.size())) +
                           QStringLiteral(" ON ") + table + QStringLiteral(" (") + Name(engine, def.name) + u')';
    }
    // The key's text and each column end in a comma, so there is one to drop even for a body
    // without fields.
    s.chop(1);
    s += u')';
    if (engine == TEngine::MySQL)
        s += QStringLiteral(" ENGINE=") + tableType + QStringLiteral(" DEFAULT CHARSET=") + charset;
    out.create = s;
    if (engine == TEngine::Firebird) {
        // Firebird has no self-numbering column of its own name: the generator numbers the
        // rows, and the trigger draws from it for an INSERT that leaves the key out, as the
        // other engines' key columns do. A key given in the statement is kept.
        const QString generator = Name(engine, tn.table + QStringLiteral("_id_seq"));
        out.after << QStringLiteral("CREATE GENERATOR ") + generator;
        out.after << QStringLiteral("CREATE TRIGGER ") + Name(engine, tn.table + QStringLiteral("_bi")) +
                         QStringLiteral(" FOR ") + table + QStringLiteral(" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.") +
                         key + QStringLiteral(" IS NULL) THEN NEW.") + key + QStringLiteral(" = GEN_ID(") + generator +
                         QStringLiteral(", 1); END");
    }
    out.after += indexes;
    return out;
}

QString AddColumnText(TEngine engine, const QString& table, const TFieldDef& def)
{
    return QStringLiteral("ALTER TABLE ") + Name(engine, table) + QStringLiteral(" ADD ") + Name(engine, def.name) +
           u' ' + ColumnType(engine, def);
}

// The closing semicolon of the body is added here, so the query comes without one. "DELETE FROM
// items WHERE parent = :OldId:" ends in "parent = OLD.id", which means the table's key column has
// to be named id.
QString TriggerText(TEngine engine, const QString& table, const QString& name, const QString& query)
{
    if (engine != TEngine::SQLite && engine != TEngine::MySQL)
        return QString();
    static const QRegularExpression oldId(QStringLiteral(":oldid:"), QRegularExpression::CaseInsensitiveOption);
    QString body = query;
    body.replace(oldId, QStringLiteral("OLD.id"));
    const QString head = QStringLiteral("CREATE TRIGGER ") + Name(engine, QStringLiteral("del_") + name) +
                         QStringLiteral(" BEFORE DELETE ON ") + Name(engine, table);
    if (engine == TEngine::SQLite)
        return head + QStringLiteral("\r\nFOR EACH ROW\r\nBEGIN\r\n") + body + QStringLiteral(";\r\nEND;");
    return head + QStringLiteral("\r\nFOR EACH ROW BEGIN \r\n") + body + QStringLiteral(";\r\nEND\r\n");
}

TSqlText CounterText(TEngine engine, const QString& table, qint64 value)
{
    const QString v = QString::number(value);
    // The name CreateTableText gives the Firebird generator, and the one PostgreSQL gives the
    // sequence behind a SERIAL column called id.
    const QString sequence = table + QStringLiteral("_id_seq");
    switch (engine) {
    case TEngine::PostgreSQL:
        // setval takes the sequence name as text, so it can be bound. The false marks the value as
        // not yet handed out: the next key is the value itself.
        return {QStringLiteral("SELECT setval(?, ") + v + QStringLiteral(",false)"), {sequence}};
    case TEngine::Firebird:
        return {QStringLiteral("SET GENERATOR ") + Name(engine, sequence) + QStringLiteral(" TO ") + v, {}};
    case TEngine::MySQL:
        return {QStringLiteral("ALTER TABLE ") + Name(engine, table) + QStringLiteral(" AUTO_INCREMENT=") + v, {}};
    case TEngine::MSSQL:
        return {QStringLiteral("DBCC CHECKIDENT ('") + AddSlashes(engine, table) + QStringLiteral("',RESEED,") + v +
                    u')',
                {}};
    default:
        return {};
    }
}

TSqlText StructureQuery(TEngine engine, const QString& table)
{
    switch (engine) {
    case TEngine::MySQL:
        return {QStringLiteral("DESCRIBE ") + Name(engine, table), {}};
    case TEngine::SQLite:
        // The engine's own column list: reading the stored CREATE text back would split
        // DECIMAL(10,2) and PRIMARY KEY(a,b) into columns and keep quotes in names. The
        // statement form, as the engine of password-protected files predates the table
        // form; its columns are the number, the name and the type.
        return {QStringLiteral("PRAGMA table_info('") + AddSlashes(engine, table) + QStringLiteral("')"), {}};
    case TEngine::MSSQL:
        // The catalogue's rows come in no fixed order: ask for the order of declaration.
        return {QStringLiteral("SELECT column_name, data_type, character_maximum_length, column_default, is_nullable "
                               "FROM information_schema.columns WHERE table_name = ? ORDER BY ordinal_position"),
                {table}};
    // The comparison is case-sensitive: the table has to be given as stored, which is lower case
    // for a name created unquoted.
    case TEngine::PostgreSQL:
        return {QStringLiteral("select column_name, udt_name, character_maximum_length from "
                               "INFORMATION_SCHEMA.COLUMNS where table_name = ? order by ordinal_position"),
                {table}};
    case TEngine::Firebird:
        return LumSql::RewriteQuery(engine, QStringLiteral("DESCRIBE ") + table, 0, 0, QString()).query;
    default:
        return {};
    }
}

// "VARCHAR( 20 )" gives "varchar(20)" and "integer" gives "int". Text after the closing
// parenthesis is dropped, so "timestamp(6) without time zone" gives "timestamp(6)".
QString NormaliseType(const QString& type)
{
    QString t = type;
    QString length;
    const qsizetype open = t.indexOf(u'(');
    if (open >= 0) {
        length = TrimBlanks(t.mid(open + 1));
        const qsizetype close = length.indexOf(u')');
        length = close < 0 ? QString() : TrimBlanks(length.left(close));
        t = t.left(open);
    }
    t = TrimBlanks(t).toLower();
    static const struct {
        const char* from;
        const char* to;
    } renames[] = {{"int4", "int"},
                   {"integer", "int"},
                   {"long", "int"},
                   {"float", "double"},
                   {"timestamp without time zone", "timestamp"},
                   {"character varying", "varchar"},
                   {"varying", "varchar"},
                   {"smalldatetime", "date"},
                   {"clob", "blob"},
                   {"bytea", "blob"}};
    // The loop does not stop at a match, so a target word must not be a source further down, or
    // the type would be renamed twice.
    for (const auto& r : renames)
        if (t == QLatin1String(r.from))
            t = QString::fromLatin1(r.to);
    return length.isEmpty() ? t : t + u'(' + length + u')';
}

TSqlText BlobWriteStatement(TEngine engine, const QString& table, const QString& field, const QString& where,
                            const QVariantList& whereParams, const QByteArray& bytes)
{
    // A null byte array would be bound as NULL; an empty blob is zero bytes.
    const QByteArray value = bytes.isNull() ? QByteArray("", 0) : bytes;
    // The bytes come first in the bound list because their placeholder stands before those of the
    // condition. The condition goes in as written: its placeholders must match whereParams in
    // number and order.
    return {QStringLiteral("UPDATE ") + Name(engine, table) + QStringLiteral(" SET ") + Name(engine, field) +
                QStringLiteral("=? WHERE ") + where,
            QVariantList{value} + whereParams};
}

}  // namespace LumSchema
