/*
 * Turns SQL Server tables into script statements, handed one at a time to a callback. WriteScript
 * takes table descriptions from a TCatalogue and emits, table by table, the CREATE TABLE, the
 * rows, the identity counter and the indexes; foreign keys follow at the very end. kindOf
 * classifies each column and is asked both when the row query is built and when the INSERT is, so
 * the two agree on which columns a row holds and in what order. LiveCatalogueImpl fills the
 * descriptions from the server's sys views and streams the rows over the connection of a
 * TLumDatabase. A column or index type that cannot be written raises EDatabaseError instead of
 * being left out.
 */
#include "storage/database/LumDumpMssql.h"

#include "storage/database/LumDatabase.h"
#include "storage/database/LumDatabaseError.h"
#include "storage/database/LumSqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <cmath>

using LumSql::TEngine;

namespace LumDumpMssql {

namespace {

// How a column's values are read and written back.
enum class Kind { Whole, Bit, Exact, Float, Text, Binary, Date, Skip };

QString q(const QString& name) { return LumSql::QuoteIdentifier(TEngine::MSSQL, name); }

// Lower case, because kindOf, selected and typeText compare against lower-case names; typeText
// also writes the name to the script in this form.
QString typeOf(const TColumn& c) { return c.type.toLower(); }

// Sorts a column by its type name into the way it is read and written. RowQuery and WriteScript
// both call it and match values to columns by position alone, so the answer must depend on nothing
// but the column.
Kind kindOf(const QString& table, const TColumn& c)
{
    // Tested before the type: a computed column has no value to insert, so even one of a type
    // refused below does not stop the dump.
    if (!c.computed.isEmpty())
        return Kind::Skip;
    const QString t = typeOf(c);
    static const QStringList whole{QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("int"),
                                   QStringLiteral("bigint")};
    static const QStringList exact{QStringLiteral("decimal"), QStringLiteral("numeric"), QStringLiteral("money"),
                                   QStringLiteral("smallmoney")};
    static const QStringList text{QStringLiteral("char"),  QStringLiteral("varchar"),         QStringLiteral("text"),
                                  QStringLiteral("nchar"), QStringLiteral("nvarchar"),        QStringLiteral("ntext"),
                                  QStringLiteral("xml"),   QStringLiteral("uniqueidentifier")};
    static const QStringList binary{QStringLiteral("binary"), QStringLiteral("varbinary"), QStringLiteral("image")};
    static const QStringList dates{QStringLiteral("date"),      QStringLiteral("datetime"),
                                   QStringLiteral("datetime2"), QStringLiteral("smalldatetime"),
                                   QStringLiteral("time"),      QStringLiteral("datetimeoffset")};
    if (whole.contains(t))
        return Kind::Whole;
    if (t == QLatin1String("bit"))
        return Kind::Bit;
    if (exact.contains(t))
        return Kind::Exact;
    if (t == QLatin1String("float") || t == QLatin1String("real"))
        return Kind::Float;
    if (text.contains(t))
        return Kind::Text;
    if (binary.contains(t))
        return Kind::Binary;
    if (dates.contains(t))
        return Kind::Date;
    // The server stamps these itself and takes no value for them.
    if (t == QLatin1String("timestamp") || t == QLatin1String("rowversion"))
        return Kind::Skip;
    // A type in none of the lists, sql_variant for example, ends the dump here. Skipping it would
    // produce a script that restores without that column's data and says nothing.
    throw EDatabaseError(QStringLiteral("Kolumna %1 tabeli %2 ma typ %3, którego kopia zapasowa nie zapisuje")
                             .arg(c.name, table, c.type));
}

// The column as the row query reads it.
QString selected(const TColumn& c, Kind kind)
{
    const QString t = typeOf(c);
    switch (kind) {
    // Read as text so that the digits do not pass through a floating-point value on the way. Style
    // 2 matters for money: 12.3456 comes back as 12.3456, where the default style gives 12.35.
    case Kind::Exact:
        // Money's own text stops at two decimals unless asked for all four.
        return t.endsWith(QLatin1String("money")) ? QStringLiteral("CONVERT(varchar(64), %1, 2)").arg(q(c.name))
                                                  : QStringLiteral("CONVERT(varchar(64), %1)").arg(q(c.name));
    // One wide Unicode text type covers the whole group, so xml and uniqueidentifier values reach
    // literal as ordinary strings too.
    case Kind::Text:
        return QStringLiteral("CONVERT(nvarchar(max), %1)").arg(q(c.name));
    case Kind::Binary:
        return QStringLiteral("CONVERT(varbinary(max), %1)").arg(q(c.name));
    case Kind::Date:
        // The server's own digits, to the last fraction its type keeps.
        return QStringLiteral("CONVERT(varchar(40), %1, 121)").arg(q(c.name));
    // Whole, Bit and Float are read as they are. Skip does not get here, since RowQuery filters it
    // out first.
    default:
        return q(c.name);
    }
}

// The type as CREATE TABLE needs it, with the length, precision or scale that belongs to it. A
// type that takes none here, such as int, money or xml, falls through to its bare name.
QString typeText(const TColumn& c)
{
    const QString t = typeOf(c);
    // The catalogue counts length in bytes and uses -1 for max. An nvarchar(50) column has 100
    // there, and 100 / 2 gives (50); a varchar(50) has 50 and is divided by 1.
    auto length = [&](int bytesPerChar) {
        return c.maxLength < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(c.maxLength / bytesPerChar);
    };
    if (t == QLatin1String("nvarchar") || t == QLatin1String("nchar"))
        return t + length(2);
    if (t == QLatin1String("varchar") || t == QLatin1String("char") || t == QLatin1String("varbinary") ||
        t == QLatin1String("binary"))
        return t + length(1);
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
        return t + QStringLiteral("(%1, %2)").arg(c.precision).arg(c.scale);
    // For these types the scale is the number of fraction digits of the seconds: a scale of 3
    // gives datetime2(3).
    if (t == QLatin1String("datetime2") || t == QLatin1String("time") || t == QLatin1String("datetimeoffset"))
        return t + QStringLiteral("(%1)").arg(c.scale);
    return t;
}

QString columnDefinition(const TColumn& c)
{
    QString def = q(c.name);
    // A computed column is its expression and takes no type, collation, identity or default, hence
    // the early return.
    if (!c.computed.isEmpty()) {
        def += QStringLiteral(" AS ") + c.computed;
        // The server accepts NOT NULL on a computed column only together with PERSISTED, so
        // nullability is written in this branch alone.
        if (c.persisted)
            def += c.nullable ? QStringLiteral(" PERSISTED") : QStringLiteral(" PERSISTED NOT NULL");
        return def;
    }
    def += u' ' + typeText(c);
    // Empty when the column follows its database's collation (see the CASE in columns()). Such a
    // column then takes the collation of the database the script is run in.
    if (!c.collation.isEmpty())
        def += QStringLiteral(" COLLATE ") + c.collation;
    if (c.identity)
        def += QStringLiteral(" IDENTITY(%1, %2)").arg(c.seed, c.increment);
    def += c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    // The constraint keeps its source name; without one the server would make up a new name at
    // each restore. The definition is put in exactly as the catalogue gives it.
    if (!c.defaultDefinition.isEmpty())
        def += QStringLiteral(" CONSTRAINT ") + q(c.defaultName) + QStringLiteral(" DEFAULT ") + c.defaultDefinition;
    return def;
}

// Shared by key constraints, indexes and the ORDER BY of RowQuery. The direction is written out
// even when ascending, so a key on Id and descending Day gives Id ASC, Day DESC with the names
// quoted.
QString keyColumns(const QList<TKeyColumn>& columns)
{
    QStringList out;
    for (const TKeyColumn& k : columns)
        out << q(k.name) + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return out.join(QLatin1String(", "));
}

QString names(const QStringList& columns)
{
    QStringList out;
    for (const QString& c : columns)
        out << q(c);
    return out.join(QLatin1String(", "));
}

// Keys and checks are part of the table from the start, so the rows are tested against them as
// they are inserted. Indexes and foreign keys are left to createIndex and foreignKey, which
// WriteScript calls later.
QString createTable(const TTable& t)
{
    QStringList defs;
    for (const TColumn& c : t.columns)
        defs << columnDefinition(c);
    // CLUSTERED or NONCLUSTERED is spelled out because a primary key is clustered by default. A
    // nonclustered one written without the word would take the table's single clustered place, and
    // a clustered index created later would fail.
    for (const TKey& k : t.keys)
        defs << QStringLiteral("CONSTRAINT ") + q(k.name) +
                    (k.primary ? QStringLiteral(" PRIMARY KEY ") : QStringLiteral(" UNIQUE ")) +
                    (k.clustered ? QStringLiteral("CLUSTERED (") : QStringLiteral("NONCLUSTERED (")) +
                    keyColumns(k.columns) + u')';
    // No parentheses are added around the condition: the definition has to bring its own, as the
    // server's text does.
    for (const TCheck& c : t.checks)
        defs << QStringLiteral("CONSTRAINT ") + q(c.name) + QStringLiteral(" CHECK ") + c.definition;
    return QStringLiteral("CREATE TABLE ") + q(t.name) + QStringLiteral(" (\n  ") + defs.join(QLatin1String(",\n  ")) +
           QStringLiteral("\n);");
}

// INCLUDE has to come before WHERE in the statement. Both are left out when empty, which is how an
// index without extra columns or filter is described.
QString createIndex(const TTable& t, const TIndex& i)
{
    QString s = QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) +
                (i.clustered ? QStringLiteral("CLUSTERED") : QStringLiteral("NONCLUSTERED")) +
                QStringLiteral(" INDEX ") + q(i.name) + QStringLiteral(" ON ") + q(t.name) + QStringLiteral(" (") +
                keyColumns(i.columns) + u')';
    if (!i.included.isEmpty())
        s += QStringLiteral(" INCLUDE (") + names(i.included) + u')';
    if (!i.filter.isEmpty())
        s += QStringLiteral(" WHERE ") + i.filter;
    return s + u';';
}

QString foreignKey(const TTable& t, const TForeignKey& f)
{
    QString s = QStringLiteral("ALTER TABLE ") + q(t.name) + QStringLiteral(" ADD CONSTRAINT ") + q(f.name) +
                QStringLiteral(" FOREIGN KEY (") + names(f.columns) + QStringLiteral(") REFERENCES ") +
                q(f.referencedTable) + QStringLiteral(" (") + names(f.referencedColumns) + u')';
    // The rules arrive as the catalogue spells them, with underscores: SET_NULL on delete becomes
    // ON DELETE SET NULL. NO_ACTION is the server's default and is not written.
    for (const auto& [rule, words] :
         {std::pair{f.onDelete, QStringLiteral(" ON DELETE ")}, std::pair{f.onUpdate, QStringLiteral(" ON UPDATE ")}}) {
        if (!rule.isEmpty() && rule != QLatin1String("NO_ACTION"))
            s += words + QString(rule).replace(u'_', u' ');
    }
    return s + u';';
}

// The row query converts dates to text on the server, so its values take the default branch and
// keep digits such as .1234567. The typed branches are for a catalogue that hands over Qt date
// values, and these stop at milliseconds.
QString dateText(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return v.toString();
    }
}

// Writes one value as SQL. NULL is settled first, before any conversion could turn it into 0 or an
// empty text.
QString literal(const TColumn& c, Kind kind, const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression exactNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    switch (kind) {
    case Kind::Bit:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Whole:
    case Kind::Exact: {
        // Only text that is plainly a number goes in unquoted: 12.50 passes for Exact, while 1E5
        // does not and becomes N'1E5', left to the server to convert.
        const QString s = v.toString();
        return (kind == Kind::Whole ? wholeNumber : exactNumber).match(s).hasMatch() ? s : TextLiteral(s);
    }
    // 17 significant digits are enough for any double to read back as the same value: 0.1 is
    // written as 0.10000000000000001.
    case Kind::Float: {
        const double d = v.toDouble();
        // No SQL literal holds these.
        return std::isfinite(d) ? QString::number(d, 'g', 17) : QStringLiteral("NULL");
    }
    // The bytes 0A FF give 0x0AFF. An empty value gives a bare 0x, which the server reads as zero
    // bytes, so it stays distinct from NULL.
    case Kind::Binary: {
        const QByteArray b = v.metaType().id() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        return QStringLiteral("0x") + QString::fromLatin1(b.toHex()).toUpper();
    }
    case Kind::Date:
        return LumSql::MssqlDate(dateText(v), typeOf(c));
    default:
        return TextLiteral(v.toString());
    }
}

// The value the identity counter is set to so the next row drawn gets the number the
// source's would: the server hands out the value itself to a table that has never taken a
// row, the one after it to any other.
QString reseedValue(const TColumn& c, bool rowsWritten)
{
    // With the source's last number at 10 and a step of 1, the reseed is 10 and the next row draws
    // 11.
    if (rowsWritten)
        return c.lastValue;
    // No row was written, so the server will hand out the reseed value itself: 10 + 1 = 11 keeps
    // the next number the same as in the source.
    bool okLast = false, okStep = false;
    const qint64 last = c.lastValue.toLongLong(&okLast);
    const qint64 step = c.increment.toLongLong(&okStep);
    return okLast && okStep ? QString::number(last + step) : c.lastValue;
}

}  // namespace

// Writes any text as an nvarchar expression. Text without the two special cases stays a single
// literal with its quotes doubled, O'Hara giving N'O''Hara'.
QString TextLiteral(const QString& text)
{
    // A backslash right before a line break would join the two lines, and a NUL cannot
    // travel inside the statement's text: the literal is cut after the one and the other
    // is written as a character code, the parts joined.
    QStringList parts;
    QString current;
    // Closes the part gathered so far. Nothing is added for an empty one, so a text that starts
    // with NUL, or has two in a row, leaves no stray N'' in the join.
    auto flush = [&] {
        if (!current.isEmpty())
            parts << QStringLiteral("N'") + current.replace(u'\'', QLatin1String("''")) + u'\'';
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0) {
            flush();
            parts << QStringLiteral("NCHAR(0)");
            continue;
        }
        current += c;
        // The backslash is already in current, so it ends one part and the line break opens the
        // next, with the closing quote between them. The bounds test comes first because a
        // backslash may be the last character.
        if (c == u'\\' && i + 1 < text.size() && (text.at(i + 1) == u'\n' || text.at(i + 1) == u'\r'))
            flush();
    }
    flush();
    // Empty text leaves no parts at all, yet it must stay an empty string and not become NULL or
    // nothing.
    if (parts.isEmpty())
        return QStringLiteral("N''");
    if (parts.size() == 1)
        return parts.first();
    // Joined short texts would be cut at 4000 characters; a first part of unlimited length
    // makes the whole join unlimited.
    parts.first() = QStringLiteral("CAST(") + parts.first() + QStringLiteral(" AS nvarchar(max))");
    return parts.join(QLatin1String(" + "));
}

// The columns come in table order with the Skip ones left out, the same walk WriteScript makes for
// its INSERT list. At least one column must remain, or the SELECT has an empty list; WriteScript
// checks that before it calls.
QString RowQuery(const TTable& table)
{
    QStringList columns;
    for (const TColumn& c : table.columns) {
        const Kind kind = kindOf(table.name, c);
        if (kind != Kind::Skip)
            columns << selected(c, kind);
    }
    // The sort uses the key columns themselves, not their converted text, so a decimal key puts 9
    // before 10. A table without a primary key gets no ORDER BY, and its rows come in whatever
    // order the server returns them.
    QString select =
        QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM ") + q(table.name);
    // In key order, so two dumps of the same rows read the same.
    for (const TKey& k : table.keys)
        if (k.primary)
            select += QStringLiteral(" ORDER BY ") + keyColumns(k.columns);
    return select;
}

// Statements reach the callback as they are made. An error part way therefore leaves the caller
// with those already delivered, and discarding them is up to the caller.
void WriteScript(TCatalogue& catalogue, const QStringList& only, const std::function<void(const QString&)>& line)
{
    // Stays const and alive to the end of the function: written and identity point into its
    // columns, and the foreign key pass at the bottom walks it again.
    const QList<TTable> tables = catalogue.Tables(only);
    for (const TTable& t : tables) {
        QStringList inserted;
        QList<std::pair<const TColumn*, Kind>> written;
        const TColumn* identity = nullptr;
        for (const TColumn& c : t.columns) {
            // All columns are classified before the CREATE TABLE goes out, so an unsupported type
            // raises before anything of this table has been written.
            const Kind kind = kindOf(t.name, c);
            if (c.identity)
                identity = &c;
            if (kind == Kind::Skip)
                continue;
            inserted << q(c.name);
            written << std::pair{&c, kind};
        }
        line(createTable(t));
        // The columns are named because the skipped ones are missing from the values; a bare
        // VALUES list would not match the table.
        const QString head = QStringLiteral("INSERT INTO ") + q(t.name) + QStringLiteral(" (") +
                             inserted.join(QLatin1String(", ")) + QStringLiteral(") VALUES (");
        // Set by the first row. It decides whether IDENTITY_INSERT is switched at all and which
        // value reseedValue picks, so it has to be final before the lines after the row loop.
        bool rows = false;
        // A table of server-filled columns only has no value to write back.
        if (!written.isEmpty())
            catalogue.Rows(t, RowQuery(t), [&](const QVariantList& row) {
                // The identity column takes the source's numbers, not new ones.
                if (!rows && identity)
                    line(QStringLiteral("SET IDENTITY_INSERT ") + q(t.name) + QStringLiteral(" ON;"));
                rows = true;
                QStringList values;
                // Value i of the row belongs to written[i], since the query selected exactly these
                // columns in this order.
                for (qsizetype i = 0; i < written.size(); ++i)
                    values << literal(*written[i].first, written[i].second, row.value(i));
                line(head + values.join(QLatin1String(", ")) + QStringLiteral(");"));
            });
        // The server allows IDENTITY_INSERT to be on for one table per session, so it must go off
        // before the next table turns it on.
        if (rows && identity)
            line(QStringLiteral("SET IDENTITY_INSERT ") + q(t.name) + QStringLiteral(" OFF;"));
        // A counter that has run ahead of the rows left (rows deleted) goes on from there.
        if (identity && !identity->lastValue.isEmpty())
            line(QStringLiteral("DBCC CHECKIDENT (") + TextLiteral(q(t.name)) + QStringLiteral(", RESEED, ") +
                 reseedValue(*identity, rows) + QStringLiteral(");"));
        // Indexes after the rows, which go in faster without them.
        for (const TIndex& i : t.indexes)
            line(createIndex(t, i));
    }
    // Foreign keys once every table holds its rows, in whatever order the tables came.
    for (const TTable& t : tables)
        for (const TForeignKey& f : t.foreign)
            line(foreignKey(t, f));
}

namespace {

// The catalogue of a connected database. It keeps a reference only, so the database must outlive
// it and stay connected while it is used.
class LiveCatalogueImpl : public TCatalogue {
public:
    explicit LiveCatalogueImpl(TLumDatabase& db) : FDB(db) {}

    // Covers the tables in the connection's default schema, without those the server ships. Names
    // in the filter are compared without regard to case, and one that matches no table adds
    // nothing. The order by name makes the order of the script repeatable.
    QList<TTable> Tables(const QStringList& only) override
    {
        QList<TTable> out;
        for (const QVariantList& t :
             rows(QStringLiteral("SELECT t.object_id, t.name FROM sys.tables t WHERE t.schema_id = SCHEMA_ID() AND "
                                 "t.is_ms_shipped = 0 ORDER BY t.name"))) {
            TTable table;
            table.name = t[1].toString();
            if (!only.isEmpty() && !only.contains(table.name, Qt::CaseInsensitive))
                continue;
            const QVariant id = t[0].toLongLong();
            table.columns = columns(id);
            keys(id, table);
            for (const QVariantList& c : rows(QStringLiteral("SELECT name, definition FROM sys.check_constraints "
                                                             "WHERE parent_object_id = ? ORDER BY name"),
                                              {id}))
                table.checks << TCheck{c[0].toString(), c[1].toString()};
            indexes(id, table);
            foreign(id, table);
            out << table;
        }
        return out;
    }

    // Streams the rows: forward-only keeps the driver from caching the whole table, and one row is
    // held at a time. The result set is still open while the callback runs, so the callback should
    // not start queries on the same connection.
    void Rows(const TTable&, const QString& select, const std::function<void(const QVariantList&)>& row) override
    {
        QSqlQuery query(FDB.ZC());
        query.setForwardOnly(true);
        if (!query.exec(select))
            throw EDatabaseError(error(query));
        const int n = query.record().count();
        while (query.next()) {
            QVariantList values;
            for (int i = 0; i < n; ++i)
                values << query.value(i);
            row(values);
        }
        // next() returns false both at the end and on an error. Without this test a read that
        // broke off would pass for a complete table.
        if (query.lastError().isValid())
            throw EDatabaseError(error(query));
    }

private:
    // Prefers the server's own message and falls back to the combined text when the driver
    // supplies none.
    static QString error(const QSqlQuery& query)
    {
        const QSqlError e = query.lastError();
        return e.databaseText().isEmpty() ? e.text() : e.databaseText();
    }

    // For the small catalogue queries: parameters fill the ? marks in order, and the result is
    // gathered into a list before returning. Callers can thus run further queries inside their
    // loops without a second result set being open on the connection.
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery query(FDB.ZC());
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        for (const QVariant& p : params)
            query.addBindValue(p);
        // exec is not tried after a failed prepare, so the error raised is still the one from
        // prepare.
        ok = ok && query.exec();
        if (!ok)
            throw EDatabaseError(error(query));
        QList<QVariantList> out;
        const int n = query.record().count();
        while (query.next()) {
            QVariantList r;
            for (int i = 0; i < n; ++i)
                r << query.value(i);
            out << r;
        }
        return out;
    }

    // The r[...] numbers below follow the order of the SELECT list, so a new field belongs at its
    // end. The outer joins give NULL where a column has no default, identity or expression; that
    // becomes the empty text columnDefinition tests for. An alias type is resolved to its system
    // type, so the script does not depend on the alias existing.
    QList<TColumn> columns(const QVariant& table)
    {
        QList<TColumn> out;
        for (const QVariantList& r :
             rows(QStringLiteral(
                      "SELECT c.name, TYPE_NAME(c.system_type_id), c.max_length, c.precision, c.scale, c.is_nullable, "
                      "CASE WHEN c.collation_name <> CAST(DATABASEPROPERTYEX(DB_NAME(), 'Collation') AS sysname) "
                      "THEN c.collation_name END, dc.name, dc.definition, c.is_identity, "
                      "CAST(ic.seed_value AS varchar(40)), CAST(ic.increment_value AS varchar(40)), "
                      "CAST(ic.last_value AS varchar(40)), cc.definition, cc.is_persisted, "
                      "TYPE_NAME(c.user_type_id), ty.is_assembly_type "
                      "FROM sys.columns c JOIN sys.types ty ON ty.user_type_id = c.user_type_id "
                      "LEFT JOIN sys.default_constraints dc ON dc.object_id = c.default_object_id "
                      "LEFT JOIN sys.identity_columns ic ON ic.object_id = c.object_id AND ic.column_id = c.column_id "
                      "LEFT JOIN sys.computed_columns cc ON cc.object_id = c.object_id AND cc.column_id = c.column_id "
                      "WHERE c.object_id = ? ORDER BY c.column_id"),
                  {table})) {
            TColumn c;
            c.name = r[0].toString();
            // A type of the database's own (CLR) shares its system number with others:
            // its own name says what it is.
            c.type = r[16].toBool() ? r[15].toString() : r[1].toString();
            c.maxLength = r[2].toInt();
            c.precision = r[3].toInt();
            c.scale = r[4].toInt();
            c.nullable = r[5].toBool();
            c.collation = r[6].toString();
            c.defaultName = r[7].toString();
            c.defaultDefinition = r[8].toString();
            c.identity = r[9].toBool();
            // Seed, increment and last value are kept as text because an identity column may be a
            // decimal wider than a 64-bit integer.
            c.seed = r[10].toString();
            c.increment = r[11].toString();
            // NULL as long as the counter has never been used. The text is then empty, and
            // WriteScript writes no CHECKIDENT for the table.
            c.lastValue = r[12].toString();
            c.computed = r[13].toString();
            c.persisted = r[14].toBool();
            out << c;
        }
        return out;
    }

    // The columns of one index in key order; constraints use it too, through the index behind
    // them. Included columns are not part of the key: they go to the separate list when the caller
    // passes one and are dropped otherwise.
    QList<TKeyColumn> indexColumns(const QVariant& table, const QVariant& index, QStringList* included = nullptr)
    {
        QList<TKeyColumn> out;
        for (const QVariantList& r :
             rows(QStringLiteral("SELECT c.name, ic.is_descending_key, ic.is_included_column FROM sys.index_columns ic "
                                 "JOIN sys.columns c ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
                                 "WHERE ic.object_id = ? AND ic.index_id = ? "
                                 "ORDER BY ic.is_included_column, ic.key_ordinal, ic.index_column_id"),
                  {table, index})) {
            if (r[2].toBool()) {
                if (included)
                    *included << r[0].toString();
                continue;
            }
            out << TKeyColumn{r[0].toString(), r[1].toBool()};
        }
        return out;
    }

    void keys(const QVariant& id, TTable& table)
    {
        for (const QVariantList& k : rows(
                 QStringLiteral("SELECT k.name, k.type, i.type, i.index_id FROM sys.key_constraints k JOIN sys.indexes "
                                "i ON i.object_id = k.parent_object_id AND i.index_id = k.unique_index_id WHERE "
                                "k.parent_object_id = ? ORDER BY k.type, k.name"),
                 {id})) {
            TKey key;
            key.name = k[0].toString();
            // The type is a two-letter code, PK or UQ. Sorting by it puts the primary key ahead of
            // the unique constraints.
            key.primary = k[1].toString().trimmed() == QLatin1String("PK");
            key.clustered = k[2].toInt() == 1;
            key.columns = indexColumns(id, k[3]);
            table.keys << key;
        }
    }

    // The indexes behind primary keys and unique constraints are filtered out, since createTable
    // already writes those as constraints and a second creation would clash. Type 0 is the table's
    // heap, not an index.
    void indexes(const QVariant& id, TTable& table)
    {
        for (const QVariantList& i : rows(
                 QStringLiteral("SELECT name, index_id, is_unique, type, type_desc, filter_definition FROM sys.indexes "
                                "WHERE object_id = ? AND type > 0 AND is_primary_key = 0 AND is_unique_constraint = 0 "
                                "AND is_hypothetical = 0 ORDER BY name"),
                 {id})) {
            const int type = i[3].toInt();
            // 1 is clustered and 2 nonclustered, the two forms createIndex can write. Others, such
            // as XML or columnstore indexes, stop the dump with their name and type.
            if (type != 1 && type != 2)
                throw EDatabaseError(
                    QStringLiteral("Indeks %1 tabeli %2 jest rodzaju %3, którego kopia zapasowa nie zapisuje")
                        .arg(i[0].toString(), table.name, i[4].toString()));
            TIndex index;
            index.name = i[0].toString();
            index.unique = i[2].toBool();
            index.clustered = type == 1;
            index.columns = indexColumns(id, i[1], &index.included);
            index.filter = i[5].toString();
            table.indexes << index;
        }
    }

    // Reads the keys this table holds towards others, not those that point at it, so each
    // constraint is written once, with the table that owns it.
    void foreign(const QVariant& id, TTable& table)
    {
        for (const QVariantList& f :
             rows(QStringLiteral("SELECT object_id, name, OBJECT_NAME(referenced_object_id), "
                                 "delete_referential_action_desc, update_referential_action_desc FROM "
                                 "sys.foreign_keys WHERE parent_object_id = ? ORDER BY name"),
                  {id})) {
            TForeignKey key;
            key.name = f[1].toString();
            key.referencedTable = f[2].toString();
            key.onDelete = f[3].toString();
            key.onUpdate = f[4].toString();
            // Looked up by the constraint's own id, not the table's. The order by
            // constraint_column_id keeps the two lists in step: columns[i] refers to
            // referencedColumns[i], which a key of several columns depends on.
            for (const QVariantList& c :
                 rows(QStringLiteral("SELECT COL_NAME(parent_object_id, parent_column_id), "
                                     "COL_NAME(referenced_object_id, referenced_column_id) FROM "
                                     "sys.foreign_key_columns WHERE constraint_object_id = ? "
                                     "ORDER BY constraint_column_id"),
                      {f[0].toLongLong()})) {
                key.columns << c[0].toString();
                key.referencedColumns << c[1].toString();
            }
            table.foreign << key;
        }
    }

    TLumDatabase& FDB;
};

}  // namespace

// The caller owns the result and sees it only as a TCatalogue; WriteScript works the same with any
// other implementation.
std::unique_ptr<TCatalogue> LiveCatalogue(TLumDatabase& db) { return std::make_unique<LiveCatalogueImpl>(db); }

}  // namespace LumDumpMssql
