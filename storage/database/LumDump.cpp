/*
 * Writes a database out as an SQL script and runs such a script back in. Backup() picks the writer
 * for the engine; it reads the catalogue, puts a table's definition before its rows, and sends its
 * text through DumpRun::line(). Restore() has SplitScript() cut the text into statements and runs
 * them one by one, in a single transaction where the engine can take schema changes back, and on
 * Firebird in committed steps that are dropped again after a failure. The literals rely on the
 * session settings that the script makes at its start, so the escaping and those settings have to
 * change together.
 */
#include "storage/database/LumDump.h"

#include "platform/AtomicFileWriter.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumDumpMssql.h"
#include "storage/database/LumSqlScanner.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <cmath>

using namespace LumSql;

namespace {

// Values longer than this go to a MySQL server in pieces: one statement must fit in the
// server's packet, 16 MiB unless an administrator raised it.
constexpr qsizetype kMySqlPiece = 512 * 1024;

// Firebird takes no literal over 64 KiB and no statement over 10 MiB: a long BLOB value is
// written as literals of these sizes joined, and a statement holds this much of them.
constexpr qsizetype kFirebirdPieceBytes = 32000;
// Counted in UTF-16 units: 8000 of them make at most 24000 bytes of UTF-8, and a doubled quote
// takes two bytes, which is less than the three allowed for a unit. That keeps a piece under the
// 32765 bytes of a Firebird text.
constexpr qsizetype kFirebirdPieceChars = 8000;
// Kept below the 10 MiB limit on purpose: fbTake() counts the pieces alone, and the rest of the
// statement, with its names, short values, brackets and join signs, has to fit in the margin.
constexpr qsizetype kFirebirdStatement = 9 * 1000 * 1000;

// How a Firebird column's values are written.
enum class FbKind { Number, Float, Text, Binary, TextBlob, BinaryBlob, Date, Time, Timestamp, Boolean };

// The server's own message is preferred; the general text serves when the driver gives none, as
// when the connection itself failed.
QString queryError(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// The closing quote character inside a name is doubled, so a name a"b becomes "a""b" and cannot
// end the identifier early. The name is taken by value because replace() changes it in place.
QString quoteName(TEngine e, QString n)
{
    if (e == TEngine::MySQL)
        return u'`' + n.replace(u'`', QLatin1String("``")) + u'`';
    return u'"' + n.replace(u'"', QLatin1String("\"\"")) + u'"';
}

// O'Neil becomes 'O\'Neil' for MySQL and 'O''Neil' for the others. Outside MySQL a backslash is
// written as it stands, which PostgreSQL reads as plain only with standard_conforming_strings on;
// postgres() switches that on in the script's first setting.
QString textLiteral(TEngine e, QString s)
{
    if (e == TEngine::MySQL) {
        // The script sets a mode in which the backslash escapes, whatever the server's.
        QString out;
        // Room for the text and its two quotes; escapes make the string grow beyond that when
        // there are any.
        out.reserve(s.size() + 2);
        out += u'\'';
        for (const QChar c : s) {
            switch (c.unicode()) {
            case u'\\':
                out += QLatin1String("\\\\");
                break;
            case u'\'':
                out += QLatin1String("\\'");
                break;
            case 0:
                out += QLatin1String("\\0");
                break;
            case 26:
                out += QLatin1String("\\Z");
                break;
            default:
                out += c;
            }
        }
        return out + u'\'';
    }
    return u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
}

// The two bytes 01 AB become X'01ab', or '\x01ab'::bytea on PostgreSQL. The text is twice as long
// as the value, which the piece sizes for MySQL and Firebird take into account.
QString blobLiteral(TEngine e, const QByteArray& b)
{
    const QString hex = QString::fromLatin1(b.toHex());
    if (e == TEngine::PostgreSQL)
        return QStringLiteral("'\\x") + hex + QStringLiteral("'::bytea");
    return QStringLiteral("X'") + hex + u'\'';
}

// Chooses the form by the type the driver delivered, not by the column's declared type. An exact
// number fetched under the high precision policy therefore arrives as text and is written quoted,
// and the server converts it back without a rounding step. Firebird's rows go through fbLiteral()
// instead, which knows the column.
QString literal(TEngine e, const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        // PostgreSQL does not take 1 or 0 for a boolean column without a cast, so it gets the
        // keywords.
        if (e == TEngine::PostgreSQL)
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // No SQL literal holds these; the engines store them only by accident.
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        // Seventeen significant digits are enough to read back the same double: 0.1 is written as
        // 0.10000000000000001. With fewer digits two neighbouring values could become one.
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return blobLiteral(e, v.toByteArray());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A local time is written without an offset. A value in UTC or with an offset keeps that
        // mark in the ISO form, except on MySQL, which gets the plain form in either case.
        if (dt.timeSpec() == Qt::LocalTime || e == TEngine::MySQL)
            return u'\'' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'\'';
        return u'\'' + dt.toString(Qt::ISODateWithMs) + u'\'';
    }
    case QMetaType::QDate:
        return u'\'' + v.toDate().toString(Qt::ISODate) + u'\'';
    case QMetaType::QTime:
        return u'\'' + v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u'\'';
    default:
        return textLiteral(e, v.toString());
    }
}

// One backup being written. It keeps references to the database and the device, so both must
// outlive it, and it reads the engine once, which decides the quoting and the literals from then
// on.
class DumpRun {
public:
    DumpRun(TLumDatabase& db, QIODevice& out) : FDB(db), FOut(out), FEngine(db.Engine()) {}

    // The single way out to the device. A write that fails or takes fewer bytes than given raises,
    // so a full disk stops the backup instead of leaving a script with a gap. Restore reads the
    // text as UTF-8 as well.
    void line(const QString& s)
    {
        const QByteArray b = s.toUtf8() + '\n';
        if (FOut.write(b) != b.size())
            throw EDatabaseError(QStringLiteral("Nie można zapisać kopii zapasowej: ") + FOut.errorString());
    }

    // The rows of a schema query, read whole (they are few).
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {})
    {
        // Each call has its own query object, so a writer can ask for further details while it
        // walks through the list an earlier call returned.
        QSqlQuery q(FDB.ZC());
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        // The values are bound in the order of the question marks. They are bound even after a
        // failed prepare, and the check below then reports that failure.
        for (const QVariant& p : params)
            q.addBindValue(p);
        ok = ok && q.exec();
        if (!ok)
            throw EDatabaseError(queryError(q));
        QList<QVariantList> out;
        // The column count comes from the query and not from a row, so every returned row has the
        // same number of values, NULL ones included, and can be indexed by position.
        const int n = q.record().count();
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < n; ++i)
                r << q.value(i);
            out << r;
        }
        return out;
    }

    // The first column of each row as text, for queries that return a list of names. A NULL comes
    // out as an empty string.
    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        for (const QVariantList& r : rows(sql, params))
            out << r.value(0).toString();
        return out;
    }

    // Every row of the table as INSERT statements; key columns (MySQL) let long values go
    // in pieces.
    void tableRows(const QString& table, const QString& prefix = QString(), const QStringList& keys = {},
                   const QStringList& skip = {})
    {
        // The rows are streamed forward only and written as they come, so the size of the table
        // does not decide how much memory is used; one row at a time does.
        QSqlQuery q(FDB.ZC());
        q.setForwardOnly(true);
        // The servers' exact numbers come as their digits, not as a double that may round
        // them. SQLite keeps none (its text of a REAL has fewer digits than the REAL itself).
        if (FEngine == TEngine::MySQL || FEngine == TEngine::PostgreSQL)
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + quoteName(FEngine, table)))
            throw EDatabaseError(queryError(q));
        const QSqlRecord rec = q.record();
        // Names and positions of the columns that go into the INSERT. Both lists grow together, so
        // the n-th value always belongs to the n-th name even when columns are skipped.
        QStringList names;
        QList<int> taken;
        for (int i = 0; i < rec.count(); ++i) {
            if (skip.contains(rec.fieldName(i)))
                continue;
            names << quoteName(FEngine, rec.fieldName(i));
            taken << i;
        }
        // The part shared by all rows of the table is built once. The text passed as prefix lands
        // between the column list and VALUES, the place where PostgreSQL expects OVERRIDING SYSTEM
        // VALUE.
        const QString head = QStringLiteral("INSERT INTO ") + quoteName(FEngine, table) + QStringLiteral(" (") +
                             names.join(QLatin1String(", ")) + u')' + prefix + QStringLiteral(" VALUES (");
        while (q.next()) {
            QStringList values;
            QList<std::pair<int, QVariant>> pieces;
            for (int i : taken) {
                const QVariant v = q.value(i);
                QString lit = literal(FEngine, v);
                // The length tested is that of the finished literal: a binary value of 262143
                // bytes makes 524286 hex digits and three more characters, 524289 in all, and is
                // the first size over the limit of 524288. Without key columns the value stays in
                // the INSERT, since no later statement could find its row.
                if (FEngine == TEngine::MySQL && !keys.isEmpty() && lit.size() > kMySqlPiece &&
                    (v.metaType().id() == QMetaType::QByteArray || v.metaType().id() == QMetaType::QString)) {
                    pieces << std::pair{i, v};
                    // The row goes in with an empty value and not with NULL: CONCAT with a NULL
                    // gives NULL, so pieces added to it would be lost.
                    lit = v.metaType().id() == QMetaType::QByteArray ? QStringLiteral("X''") : QStringLiteral("''");
                }
                values << lit;
            }
            line(head + values.join(QLatin1String(", ")) + QStringLiteral(");"));
            // The pieces follow their own INSERT at once, while the query still stands on the row
            // whose key values they need.
            for (const auto& [i, v] : pieces)
                appendInPieces(table, rec, q, keys, i, v);
        }
        // next() returns false at the end and also when fetching fails. Without this check a
        // broken connection would pass for the end of the table and the backup would be short
        // without notice.
        if (q.lastError().isValid())
            throw EDatabaseError(queryError(q));
    }

    // Writes one UPDATE per piece, each adding to what the earlier ones left, so their order
    // matters. A binary value of 600000 bytes gives three statements, with 262144, 262144 and
    // 75712 bytes. The query must still be on the row just inserted.
    void appendInPieces(const QString& table, const QSqlRecord& rec, const QSqlQuery& q, const QStringList& keys,
                        int column, const QVariant& v)
    {
        // All key columns are needed: with part of a composite key the UPDATE would also add the
        // piece to other rows.
        QStringList where;
        for (const QString& k : keys)
            where << quoteName(FEngine, k) + QStringLiteral(" = ") + literal(FEngine, q.value(rec.indexOf(k)));
        const QString name = quoteName(FEngine, rec.fieldName(column));
        const QString head = QStringLiteral("UPDATE ") + quoteName(FEngine, table) + QStringLiteral(" SET ") + name +
                             QStringLiteral(" = CONCAT(") + name + QStringLiteral(", ");
        const QString tail = QStringLiteral(") WHERE ") + where.join(QLatin1String(" AND ")) + u';';
        if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            // Half the limit in bytes, because each byte becomes two hex digits.
            for (qsizetype at = 0; at < b.size(); at += kMySqlPiece / 2)
                line(head + blobLiteral(FEngine, b.mid(at, kMySqlPiece / 2)) + tail);
        } else {
            const QString s = v.toString();
            qsizetype at = 0;
            while (at < s.size()) {
                // A quarter of the limit, 131072 units. A unit takes at most three bytes in UTF-8,
                // so a piece stays below 393216 bytes, and an escaped character takes two.
                qsizetype len = qMin(kMySqlPiece / 4, s.size() - at);
                // A character of two halves stays whole.
                if (at + len < s.size() && s.at(at + len - 1).isHighSurrogate())
                    --len;
                line(head + textLiteral(FEngine, s.mid(at, len)) + tail);
                // Advances by the length really written, so a half character held back above
                // starts the next piece.
                at += len;
            }
        }
    }

    // Writes tables, rows, key counters and then the other objects. The statements are the ones
    // SQLite itself keeps in sqlite_master, so a definition comes back in the words it was made
    // with.
    void sqlite(const QStringList& only)
    {
        // Entries without a text are the indexes SQLite makes for its own constraints, and they
        // come back with their table. Within a kind, rowid keeps the order of creation, so a view
        // is written after an older one it may read from.
        const auto objects = rows(QStringLiteral(
            "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, "
            "rowid"));
        auto wanted = [&](const QString& table) { return only.isEmpty() || only.contains(table, Qt::CaseInsensitive); };
        // Names of the tables really written. The counters, indexes and triggers further down are
        // tested against this list and not against the caller's names, whose letter case may
        // differ.
        QStringList tables;
        for (const QVariantList& o : objects)
            if (o[0].toString() == QLatin1String("table") && wanted(o[1].toString())) {
                line(o[3].toString() + u';');
                tables << o[1].toString();
            }
        for (const QString& t : tables)
            tableRows(t);
        // The counters of AUTOINCREMENT keys, which may run ahead of the largest key left.
        if (!rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
            for (const QVariantList& s : rows(QStringLiteral("SELECT name, seq FROM sqlite_sequence")))
                if (tables.contains(s[0].toString())) {
                    // The name is a value here and not an identifier, so it is written as a text
                    // literal.
                    const QString n = literal(FEngine, s[0]);
                    // Covers the table whose rows have already made a counter: SQLite set it to
                    // the largest key inserted, and this lifts it to the saved value.
                    line(QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = %2;").arg(s[1].toString(), n));
                    // Covers the table that has no counter yet because it has no rows. With a
                    // saved value of 57 for an emptied table, the UPDATE above finds nothing and
                    // this INSERT writes 57, so the next key is 58. If a counter exists, nothing
                    // is added and the name stays unique.
                    line(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT %1, %2 WHERE NOT EXISTS "
                                        "(SELECT 1 FROM sqlite_sequence WHERE name = %1);")
                             .arg(n, s[1].toString()));
                }
        // Indexes after the rows, which go in faster without them; triggers last, so the
        // rows going in do not fire them.
        for (const QVariantList& o : objects) {
            const QString type = o[0].toString();
            if (type == QLatin1String("table"))
                continue;
            // Views go only into a backup of the whole database, as they may read tables that a
            // partial one leaves out. An index or a trigger goes with the table it belongs to.
            if (type == QLatin1String("view") ? !only.isEmpty() : !tables.contains(o[2].toString()))
                continue;
            line(o[3].toString() + u';');
        }
    }

    // Writes each table with its rows before the next one, in the order the server lists them.
    // That order ignores references between the tables, which works because foreign key checks are
    // off while the script runs.
    void mysql(const QStringList& only)
    {
        // The filter on the type keeps views out, which this statement would otherwise list among
        // the tables.
        QStringList tables = column(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
        if (!only.isEmpty())
            tables.removeIf([&](const QString& t) { return !only.contains(t, Qt::CaseInsensitive); });
        // The old value is stored first, in the same statement, and put back by the last line of
        // the script, so the session goes on as it was before.
        line(QStringLiteral("SET @TALDRIX_OLD_FK = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0;"));
        // The mode decides how the script is read. Without NO_AUTO_VALUE_ON_ZERO a stored key of 0
        // would be replaced by a new number; the strict mode turns a value that does not fit into
        // an error instead of cutting it; and NO_BACKSLASH_ESCAPES is absent, which the escapes of
        // textLiteral() need.
        line(QStringLiteral("SET @TALDRIX_OLD_MODE = @@SQL_MODE, "
                            "SQL_MODE = 'NO_AUTO_VALUE_ON_ZERO,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION';"));
        for (const QString& t : tables) {
            const auto create = rows(QStringLiteral("SHOW CREATE TABLE ") + quoteName(FEngine, t));
            if (create.isEmpty())
                throw EDatabaseError(QStringLiteral("Brak opisu tabeli ") + t);
            // The statement is the second column of the answer; the first is the table's name. It
            // carries the table's indexes and constraints, so nothing has to be added after the
            // rows.
            line(create.first().value(1).toString() + u';');
            // The primary key in its own column order. A table without one gives an empty list,
            // and its long values then stay whole in their INSERT.
            const QStringList keys =
                column(QStringLiteral("SELECT column_name FROM information_schema.key_column_usage WHERE "
                                      "table_schema = DATABASE() AND table_name = ? AND constraint_name = 'PRIMARY' "
                                      "ORDER BY ordinal_position"),
                       {t});
            tableRows(t, QString(), keys);
        }
        line(QStringLiteral("SET FOREIGN_KEY_CHECKS = @TALDRIX_OLD_FK, SQL_MODE = @TALDRIX_OLD_MODE;"));
    }

    // PostgreSQL has no statement that returns a table's definition, so it is put together here
    // from the catalogue. For each table come its sequences, the CREATE TABLE, the rows, the
    // counters and the remaining indexes; the foreign keys of all tables wait until the end.
    void postgres(const QStringList& only)
    {
        line(QStringLiteral("SET standard_conforming_strings = on;"));
        const auto tables =
            rows(QStringLiteral("SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema() ORDER BY c.relname"));
        // Foreign keys are gathered across all tables, as one may point to a table that comes
        // later in the alphabet, or two tables may point to each other.
        QStringList foreign;
        // Statements that need the current table to exist. They are written after its rows, and
        // the list is emptied before the next table.
        QStringList after;
        for (const QVariantList& t : tables) {
            const QString name = t[1].toString();
            if (!only.isEmpty() && !only.contains(name, Qt::CaseInsensitive))
                continue;
            const qint64 oid = t[0].toLongLong();
            const QString table = quoteName(FEngine, name);
            QStringList defs;
            // Columns the server computes. They are left out of the INSERT, since PostgreSQL
            // refuses a value for them.
            QStringList generated;
            // Becomes true when one column is GENERATED ALWAYS AS IDENTITY; a single one is enough
            // to make the INSERT statements need their override.
            bool always = false;
            // One row per living column: numbers up to 0 are the system's own columns, and a
            // dropped column stays in the catalogue with a mark. format_type writes the type with
            // its length or precision. The last value is the sequence that depends on the column,
            // NULL where there is none.
            const auto columns = rows(
                QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                               "pg_get_expr(d.adbin, d.adrelid), a.attidentity, a.attgenerated, "
                               "(SELECT s.relname FROM pg_depend dep JOIN pg_class s ON s.oid = dep.objid "
                               "WHERE dep.refobjid = a.attrelid AND dep.refobjsubid = a.attnum AND s.relkind = 'S' "
                               "AND dep.deptype = 'a' LIMIT 1) "
                               "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND "
                               "d.adnum = a.attnum WHERE a.attrelid = ? AND a.attnum > 0 AND NOT a.attisdropped "
                               "ORDER BY a.attnum"),
                {oid});
            for (const QVariantList& c : columns) {
                const QString col = c[0].toString();
                QString def = quoteName(FEngine, col) + u' ' + c[1].toString();
                const QString identity = c[4].toString();
                const QString sequence = c[6].toString();
                // The catalogue keeps the expression of a generated column in the same place as a
                // default, so this case must be tested before the default, or the column would
                // come back as an ordinary one with a default.
                if (c[5].toString() == QLatin1String("s")) {
                    def += QStringLiteral(" GENERATED ALWAYS AS (") + c[3].toString() + QStringLiteral(") STORED");
                    generated << col;
                } else if (identity == QLatin1String("a") || identity == QLatin1String("d")) {
                    always = always || identity == QLatin1String("a");
                    def += identity == QLatin1String("a") ? QStringLiteral(" GENERATED ALWAYS AS IDENTITY")
                                                          : QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
                } else if (!c[3].isNull()) {
                    def += QStringLiteral(" DEFAULT ") + c[3].toString();
                }
                // Appended after the default or identity part for every kind of column, so each
                // branch above leaves the definition open for it.
                if (c[2].toBool())
                    def += QStringLiteral(" NOT NULL");
                defs << def;
                if (!sequence.isEmpty()) {
                    const auto state = rows(QStringLiteral("SELECT last_value, is_called FROM ") +
                                            quoteName(FEngine, sequence));
                    // last_value and is_called go back as a pair. With 41 and true the next number
                    // is 42; a sequence never used has 1 and false, and its next number is 1. The
                    // table goes in with its quotes, because the function reads that argument as
                    // an identifier, and the column without, because it is read as a plain name.
                    const QString setval = QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), %3, %4);")
                                               .arg(textLiteral(FEngine, table), textLiteral(FEngine, col),
                                                    state.value(0).value(0).toString(),
                                                    state.value(0).value(1).toBool() ? QStringLiteral("true")
                                                                                     : QStringLiteral("false"));
                    if (identity.isEmpty() || identity == QLatin1String(" ")) {
                        // A serial column: its counter is made before the table that uses it.
                        line(QStringLiteral("CREATE SEQUENCE ") + quoteName(FEngine, sequence) + u';');
                        // The ownership needs the table, so it waits for it. It ties the sequence
                        // to the column again, and dropping the table then drops the sequence too.
                        after << QStringLiteral("ALTER SEQUENCE ") + quoteName(FEngine, sequence) +
                                     QStringLiteral(" OWNED BY ") + table + u'.' + quoteName(FEngine, col) + u';';
                    }
                    // Must stay behind the OWNED BY statement: pg_get_serial_sequence finds the
                    // sequence through that very tie.
                    after << setval;
                }
            }
            // Primary keys, unique, check and foreign keys. The server returns the finished text
            // of each, so only the name is put in front. The order by kind and name makes two
            // backups of one schema come out alike.
            for (const QVariantList& k :
                 rows(QStringLiteral("SELECT conname, pg_get_constraintdef(oid), contype FROM pg_constraint WHERE "
                                     "conrelid = ? AND contype IN ('p', 'u', 'c', 'f') ORDER BY contype, conname"),
                      {oid})) {
                const QString constraint =
                    QStringLiteral("CONSTRAINT ") + quoteName(FEngine, k[0].toString()) + u' ' + k[1].toString();
                // The other kinds go into the CREATE TABLE and judge each row as it comes in. A
                // foreign key would refuse a row whose target is not there yet.
                if (k[2].toString() == QLatin1String("f"))
                    foreign << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + constraint + u';';
                else
                    defs << constraint;
            }
            line(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (\n  ") +
                 defs.join(QLatin1String(",\n  ")) + QStringLiteral("\n);"));
            // A column that is GENERATED ALWAYS refuses given values unless the INSERT overrides
            // it, and the old keys have to survive because other rows refer to them.
            tableRows(name, always ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString(), {}, generated);
            for (const QString& s : after)
                line(s);
            after.clear();
            // Indexes behind a constraint are excluded: they were already made with the
            // constraint, and a second statement would fail on the name.
            for (const QString& index : column(
                     QStringLiteral("SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i WHERE i.indrelid = ? AND "
                                    "NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = i.indexrelid) "
                                    "ORDER BY 1"),
                     {oid}))
                line(index + u';');
        }
        // By now every table written has its rows, so the server checks each key once against
        // complete data.
        for (const QString& f : foreign)
            line(f);
    }

    // ---- Firebird ----

    // One column as the catalogue describes it.
    struct FbColumn {
        QString name;
        QString definition;  // as CREATE TABLE writes it
        FbKind kind = FbKind::Text;
        // A computed column appears in the CREATE TABLE but never in a SELECT or INSERT of the
        // rows.
        bool computed = false;
        bool always = false;      // an identity column that takes no value from an INSERT
        // Empty for an ordinary column. firebird() uses it to find the columns whose counter has
        // to be moved after the rows.
        QString identity;         // the generator of an identity column
    };

    // The table's constraints other than NOT NULL: the ones the rows must already meet go
    // into its CREATE TABLE, the foreign keys after every table's rows.
    struct FbConstraints {
        QStringList inTable;
        QStringList foreign;
        // Held already quoted, in the same form as the names in fbRows(), which looks them up
        // there by plain comparison.
        QStringList key;  // the columns that find one row again: the primary key, else a unique one
    };

    static QString trimmed(const QVariant& v)
    {
        // The catalogue pads its names with blanks, which a name cannot end with.
        QString s = v.toString();
        // Only blanks at the end go; QString::trimmed() would also take leading ones, which may
        // belong to a quoted name.
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    }

    QString q(const QString& name) const { return quoteName(FEngine, name); }

    // Takes the bare name of an index and returns its columns quoted, in the order of the key. An
    // index on an expression has no segments and gives an empty list.
    QStringList indexColumns(const QString& index)
    {
        QStringList out;
        for (const QString& c : column(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS WHERE "
                                                      "RDB$INDEX_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                                       {index}))
            out << q(trimmed(c));
        return out;
    }

    // Reads the columns in their order and writes each definition in full. A column based on a
    // domain comes out with the domain's type spelled out, so the script does not depend on the
    // domain.
    QList<FbColumn> fbColumns(const QString& table, int major)
    {
        // Firebird before version 3 has no identity columns and none of these catalogue fields.
        // The two NULLs keep the positions of the answer the same, so r[12] and r[13] exist on
        // each version.
        const QString identity = major >= 3 ? QStringLiteral("rf.RDB$IDENTITY_TYPE, rf.RDB$GENERATOR_NAME")
                                            : QStringLiteral("NULL, NULL");
        // Where both the column and its domain can say something, as for the default, NOT NULL or
        // the collation, COALESCE takes the column's word first. The length is counted in
        // characters: where the catalogue has none, the bytes are divided by the bytes per
        // character, and NULLIF avoids a division by zero.
        const auto found = rows(
            QStringLiteral("SELECT rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_PRECISION, "
                           "f.RDB$FIELD_SCALE, COALESCE(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH / "
                           "NULLIF(cs.RDB$BYTES_PER_CHARACTER, 0)), cs.RDB$CHARACTER_SET_NAME, co.RDB$COLLATION_NAME, "
                           "COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), "
                           "COALESCE(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE), f.RDB$COMPUTED_SOURCE, "
                           "COALESCE(f.RDB$DIMENSIONS, 0), ") +
            identity +
            QStringLiteral(" FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                           "LEFT JOIN RDB$CHARACTER_SETS cs ON cs.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
                           "LEFT JOIN RDB$COLLATIONS co ON co.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID AND "
                           "co.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID) "
                           "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
            {table});
        QList<FbColumn> out;
        for (const QVariantList& r : found) {
            FbColumn c;
            c.name = trimmed(r[0]);
            QString def = q(c.name) + u' ';
            // A computed column has no type of its own to write. The stored source already has its
            // brackets, so it follows COMPUTED BY as it is, and the steps for type, default and
            // collation are passed over.
            if (!r[10].isNull()) {
                c.computed = true;
                c.definition = def + QStringLiteral("COMPUTED BY ") + r[10].toString().trimmed();
                out << c;
                continue;
            }
            // Array columns stop the backup with a message, because a copy that left their values
            // out would look complete.
            if (r[11].toInt() != 0)
                throw EDatabaseError(QStringLiteral("Kolumna %1 tabeli %2 jest tablicą: takiej kolumny kopia "
                                                    "zapasowa nie zapisuje")
                                         .arg(c.name, table));
            const QString charset = trimmed(r[6]);
            const QString collation = trimmed(r[7]);
            // Returns the type's text and also sets c.kind, which later decides how the values are
            // read and written.
            def += fbType(table, c.name, r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt(), r[5].toInt(),
                          charset, c.kind);
            // NULL means no identity column and is kept apart as -1, because 0 is a real value: it
            // marks GENERATED ALWAYS.
            const int identityType = r[12].isNull() ? -1 : r[12].toInt();
            if (identityType >= 0) {
                c.always = identityType == 0;
                c.identity = trimmed(r[13]);
                def += c.always ? QStringLiteral(" GENERATED ALWAYS AS IDENTITY")
                                : QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
            } else if (!r[9].isNull()) {
                // The stored source begins with its own DEFAULT keyword, so none is added. An
                // identity column never reaches this branch, as it cannot have a default as well.
                def += u' ' + r[9].toString().trimmed();
            }
            // The parts follow in the order the Firebird grammar takes: type, default or identity,
            // NOT NULL, and the collation last.
            if (r[8].toInt() == 1)
                def += QStringLiteral(" NOT NULL");
            // A character set's own collation carries its name: only another one is written.
            if (!collation.isEmpty() && collation != charset)
                def += QStringLiteral(" COLLATE ") + collation;
            c.definition = def;
            out << c;
        }
        return out;
    }

    // The type of a column; raises on one the rows could not be written back for.
    static QString fbType(const QString& table, const QString& column, int type, int subType, int precision,
                          int scale, int chars, const QString& charset, FbKind& kind)
    {
        const QString withCharset = charset.isEmpty() ? QString() : QStringLiteral(" CHARACTER SET ") + charset;
        // Firebird stores NUMERIC and DECIMAL in its integer types with a negative scale. An
        // INTEGER with sub type 0 and scale 0 stays INTEGER, while one with precision 9 and scale
        // -2 comes out as NUMERIC(9, 2). Where the catalogue has no precision, the given default
        // for that storage size is used.
        auto exact = [&](const char* name, int defaultPrecision) {
            kind = FbKind::Number;
            if (subType == 0 && scale == 0)
                return QString::fromLatin1(name);
            return QStringLiteral("%1(%2, %3)")
                .arg(subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(precision > 0 ? precision : defaultPrecision)
                .arg(-scale);
        };
        switch (type) {
        case 7:
            return exact("SMALLINT", 4);
        case 8:
            return exact("INTEGER", 9);
        case 16:
            return exact("BIGINT", 18);
        case 10:
            kind = FbKind::Float;
            return QStringLiteral("FLOAT");
        case 27:
            // A DOUBLE PRECISION with a scale is how a NUMERIC of high precision was stored in the
            // old SQL dialect. It is declared as a NUMERIC again, with 15 digits unless the
            // catalogue says otherwise, and its values are treated as exact numbers.
            if (scale < 0)
                return exact("DOUBLE PRECISION", 15);
            kind = FbKind::Float;
            return QStringLiteral("DOUBLE PRECISION");
        case 12:
            kind = FbKind::Date;
            return QStringLiteral("DATE");
        case 13:
            kind = FbKind::Time;
            return QStringLiteral("TIME");
        case 35:
            kind = FbKind::Timestamp;
            return QStringLiteral("TIMESTAMP");
        case 23:
            kind = FbKind::Boolean;
            return QStringLiteral("BOOLEAN");
        case 14:
        case 37:
            // The character set OCTETS means raw bytes and not text. Such a column is written as a
            // hex literal, since its bytes need not form valid characters.
            kind = charset == QLatin1String("OCTETS") ? FbKind::Binary : FbKind::Text;
            return (type == 14 ? QStringLiteral("CHAR(%1)") : QStringLiteral("VARCHAR(%1)")).arg(chars) + withCharset;
        case 261:
            // Only sub type 1 is text and carries a character set. The others are written as
            // bytes, with their number kept in the definition when it is not 0.
            if (subType == 1) {
                kind = FbKind::TextBlob;
                return QStringLiteral("BLOB SUB_TYPE TEXT") + withCharset;
            }
            kind = FbKind::BinaryBlob;
            return subType == 0 ? QStringLiteral("BLOB SUB_TYPE BINARY")
                                : QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
        // An unknown type ends the backup at the definition, before any row of the table is read,
        // so no column is written in a guessed form.
        default:
            throw EDatabaseError(QStringLiteral("Kolumna %1 tabeli %2 ma typ (%3), którego kopia zapasowa nie zapisuje")
                                     .arg(column, table)
                                     .arg(type));
        }
    }

    // Matches names such as INTEG_12, which Firebird numbers by itself. Writing them out could
    // collide with the numbers the engine gives out in the restored database.
    static bool automaticName(const QString& name)
    {
        static const QRegularExpression integ(QStringLiteral("^INTEG_[0-9]+$"));
        return integ.match(name).hasMatch();
    }

    // Collects the constraints in the form CREATE TABLE or ALTER TABLE ADD takes, and finds the
    // columns by which fbRows() can address a row again.
    FbConstraints fbConstraints(const QString& table)
    {
        FbConstraints out;
        // The number in front is the sorting rank: 0 for the primary key, 1 for unique keys and 2
        // for checks.
        QList<std::pair<int, QString>> inTable;
        QStringList unique;
        for (const QVariantList& r :
             rows(QStringLiteral("SELECT rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE, rc.RDB$INDEX_NAME, "
                                 "COALESCE(i.RDB$INDEX_TYPE, 0), ref.RDB$CONST_NAME_UQ, ref.RDB$UPDATE_RULE, "
                                 "ref.RDB$DELETE_RULE FROM RDB$RELATION_CONSTRAINTS rc LEFT JOIN RDB$INDICES i ON "
                                 "i.RDB$INDEX_NAME = rc.RDB$INDEX_NAME LEFT JOIN RDB$REF_CONSTRAINTS ref ON "
                                 "ref.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME WHERE rc.RDB$RELATION_NAME = ? AND "
                                 "rc.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY', 'CHECK')"),
                  {table})) {
            const QString name = trimmed(r[0]);
            const QString type = trimmed(r[1]);
            const QString index = trimmed(r[2]);
            // A name the engine made itself is left to the engine again.
            QString text = automaticName(name) ? QString() : QStringLiteral("CONSTRAINT ") + q(name) + u' ';
            if (type == QLatin1String("CHECK")) {
                // The text of a check is kept with the triggers that enforce it. Several rows may
                // answer for one check, and the first is used. The text already begins with the
                // word CHECK, so it follows the name directly.
                const QString source = column(QStringLiteral("SELECT t.RDB$TRIGGER_SOURCE FROM RDB$CHECK_CONSTRAINTS "
                                                             "cc JOIN RDB$TRIGGERS t ON t.RDB$TRIGGER_NAME = "
                                                             "cc.RDB$TRIGGER_NAME WHERE cc.RDB$CONSTRAINT_NAME = ?"),
                                              {name})
                                           .value(0)
                                           .trimmed();
                if (source.isEmpty())
                    throw EDatabaseError(
                        QStringLiteral("Warunek %1 tabeli %2 nie ma zapisanego tekstu").arg(name, table));
                inTable << std::pair{2, text + source};
                // A check has no index and no columns, so the steps below do not apply to it.
                continue;
            }
            const QStringList columns = indexColumns(index);
            text += type + QStringLiteral(" (") + columns.join(QLatin1String(", ")) + u')';
            if (type == QLatin1String("FOREIGN KEY")) {
                // The catalogue names the key that the foreign key points to, not its table. This
                // second lookup gives that table and the index, and the index gives the columns.
                const auto target = rows(QStringLiteral("SELECT RDB$RELATION_NAME, RDB$INDEX_NAME FROM "
                                                        "RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"),
                                         {trimmed(r[4])});
                if (target.isEmpty())
                    throw EDatabaseError(
                        QStringLiteral("Klucz obcy %1 tabeli %2 wskazuje nieznany klucz").arg(name, table));
                text += QStringLiteral(" REFERENCES ") + q(trimmed(target[0][0])) + QStringLiteral(" (") +
                        indexColumns(trimmed(target[0][1])).join(QLatin1String(", ")) + u')';
                // RESTRICT is what the catalogue holds when no rule was given, so it is left out.
                // A rule such as CASCADE is written: " ON DELETE CASCADE".
                for (const auto& [rule, word] : {std::pair{trimmed(r[5]), QStringLiteral(" ON UPDATE ")},
                                                  std::pair{trimmed(r[6]), QStringLiteral(" ON DELETE ")}})
                    if (!rule.isEmpty() && rule != QLatin1String("RESTRICT"))
                        text += word + rule;
            }
            // An index named apart from its constraint keeps its name; one the engine
            // named follows the constraint again.
            if (!index.startsWith(QLatin1String("RDB$")) && index != name)
                text += (r[3].toInt() == 1 ? QStringLiteral(" USING DESCENDING INDEX ")
                                           : QStringLiteral(" USING INDEX ")) +
                        q(index);
            if (type == QLatin1String("FOREIGN KEY")) {
                out.foreign << text;
            } else {
                const bool primary = type == QLatin1String("PRIMARY KEY");
                inTable << std::pair{primary ? 0 : 1, text};
                // The primary key is the first choice for finding a row. Otherwise the first
                // unique constraint met is remembered, and its columns may hold NULL, which
                // fbRows() checks row by row.
                if (primary)
                    out.key = columns;
                else if (unique.isEmpty())
                    unique = columns;
            }
        }
        if (out.key.isEmpty())
            out.key = unique;
        // Ordered by what they say, not by the names the engine gave them, which differ
        // between a database and its restored copy.
        std::sort(inTable.begin(), inTable.end());
        for (const auto& c : inTable)
            out.inTable << c.second;
        // Sorted by text for the same reason as the others, so that two backups can be compared
        // line by line.
        out.foreign.sort();
        return out;
    }

    // A value as a literal of the column's type.
    QString fbLiteral(FbKind kind, const QVariant& v) const
    {
        if (v.isNull())
            return QStringLiteral("NULL");
        switch (kind) {
        case FbKind::Boolean:
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FbKind::Number: {
            // Digits with an optional sign and fraction go in bare. Any other spelling, for
            // example 1.5E+10, is quoted, and the engine converts it to the column's type itself.
            static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
            const QString s = v.toString();
            return plain.match(s).hasMatch() ? s : textLiteral(FEngine, s);
        }
        case FbKind::Float: {
            const double d = v.toDouble();
            // The same 17 digits as in literal(), and NULL for a value no literal can hold.
            return std::isfinite(d) ? QString::number(d, 'g', 17) : QStringLiteral("NULL");
        }
        case FbKind::Date:
            return QStringLiteral("DATE '") + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
        case FbKind::Time:
            return QStringLiteral("TIME '") + v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + u'\'';
        case FbKind::Timestamp: {
            // Date and time are taken as the clock showed them, with no offset written, because
            // TIMESTAMP has no zone here.
            const QDateTime dt = v.toDateTime();
            return QStringLiteral("TIMESTAMP '") + dt.date().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                   dt.time().toString(QStringLiteral("HH:mm:ss.zzz")) + u'\'';
        }
        case FbKind::Binary:
        case FbKind::BinaryBlob:
            // Binary values of both kinds end as one hex literal. A BLOB too long for that does
            // not come here: fbRows() asks fbPieces() first.
            return blobLiteral(FEngine, fbBytes(v));
        default:
            return textLiteral(FEngine, fbText(v));
        }
    }

    // A driver may hand bytes over as a string. Each character then stands for one byte, which
    // Latin-1 turns back one to one; UTF-8 would make two bytes of every value above 127.
    static QByteArray fbBytes(const QVariant& v)
    {
        return v.metaType().id() == QMetaType::QString ? v.toString().toLatin1() : v.toByteArray();
    }
    // Text comes as UTF-8 bytes from a text BLOB: the connection's character set.
    static QString fbText(const QVariant& v)
    {
        return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    }

    // A long BLOB value as literals short enough for the engine, each with its cost in
    // statement bytes; nothing for a value that fits in one.
    static QList<std::pair<QString, qsizetype>> fbPieces(FbKind kind, const QVariant& v)
    {
        QList<std::pair<QString, qsizetype>> out;
        // Only BLOB columns can need pieces. The empty list tells the caller to write the value
        // with fbLiteral() as a single literal.
        if (v.isNull() || (kind != FbKind::BinaryBlob && kind != FbKind::TextBlob))
            return out;
        if (kind == FbKind::BinaryBlob) {
            const QByteArray b = fbBytes(v);
            // 32000 bytes make 64000 hex digits, which stay under the 64 KiB a literal may have.
            if (b.size() <= kFirebirdPieceBytes)
                return out;
            for (qsizetype at = 0; at < b.size(); at += kFirebirdPieceBytes) {
                // Joined as BLOBs: joined as literals they would make a text over the
                // engine's 32765 bytes.
                QString lit = QStringLiteral("CAST(") + blobLiteral(TEngine::Firebird, b.mid(at, kFirebirdPieceBytes)) +
                              QStringLiteral(" AS BLOB SUB_TYPE BINARY)");
                // A hex literal and the words around it are plain ASCII, so characters and bytes
                // are the same number. A full piece costs 64033.
                const qsizetype cost = lit.size();
                out << std::pair{std::move(lit), cost};
            }
            return out;
        }
        const QString s = fbText(v);
        // Compared in UTF-16 units, as the pieces are cut in the same unit. The quotes that
        // textLiteral() doubles are counted later, in the cost.
        if (s.size() <= kFirebirdPieceChars)
            return out;
        qsizetype at = 0;
        while (at < s.size()) {
            qsizetype len = qMin(kFirebirdPieceChars, s.size() - at);
            // A character of two halves stays whole.
            if (at + len < s.size() && s.at(at + len - 1).isHighSurrogate())
                --len;
            QString lit = QStringLiteral("CAST(") + textLiteral(TEngine::Firebird, s.mid(at, len)) +
                          QStringLiteral(" AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)");
            // Three bytes at most for each unit of the text.
            const qsizetype cost = lit.size() * 3;
            // The cost is an upper bound. A full piece without quotes has 8049 characters with its
            // CAST and is counted as 24147 bytes, although plain ASCII takes a third of that.
            out << std::pair{std::move(lit), cost};
            // Moves by the length used, so a surrogate pair that did not fit whole opens the next
            // piece.
            at += len;
        }
        return out;
    }

    // Pieces joined as a balanced tree: each join copies what it joins, so a chain would
    // copy the growing value once per piece.
    static QString fbJoin(const QList<std::pair<QString, qsizetype>>& pieces, qsizetype from, qsizetype to)
    {
        // The range must hold at least one piece, as an empty one would never reach this end of
        // the recursion. fbRows() keeps to that: it writes an empty literal itself when nothing
        // fits, and asks for at least one piece otherwise.
        if (to - from == 1)
            return pieces[from].first;
        // Four pieces become ((a || b) || (c || d)), and three become (a || (b || c)). The order
        // from left to right is kept, so the value comes out unchanged.
        const qsizetype mid = from + (to - from) / 2;
        return u'(' + fbJoin(pieces, from, mid) + QStringLiteral(" || ") + fbJoin(pieces, mid, to) + u')';
    }

    // As many of the pieces from `at` as fit in `budget` (at least one when `one`).
    static qsizetype fbTake(const QList<std::pair<QString, qsizetype>>& pieces, qsizetype at, qsizetype budget,
                            bool one)
    {
        // Returns the position after the last piece taken. With `one` false the result can equal
        // `at`, which means that nothing fits; with `one` true a loop that goes on from the result
        // always advances.
        qsizetype end = at;
        qsizetype used = 0;
        while (end < pieces.size() && (used + pieces[end].second <= budget || (one && end == at))) {
            used += pieces[end].second;
            ++end;
        }
        return end;
    }

    // Writes the rows of one table as INSERT statements. What a long BLOB has beyond the size of
    // one statement follows as UPDATE statements that append to the same row, which is why the key
    // columns are passed in.
    void fbRows(const QString& table, const QList<FbColumn>& columns, const QStringList& key)
    {
        // The three lists run in step: the name for the INSERT, the expression for the SELECT and
        // the kind for the literal. Computed columns are in none of them, so a position in one is
        // valid in all and in the query's answer.
        QStringList names, selects;
        QList<FbKind> kinds;
        bool always = false;
        for (const FbColumn& c : columns) {
            if (c.computed)
                continue;
            names << q(c.name);
            // The driver hands a scaled exact number over as a double, which may round it:
            // the server writes its digits.
            selects << (c.kind == FbKind::Number ? QStringLiteral("CAST(%1 AS VARCHAR(64))").arg(q(c.name)) : q(c.name));
            kinds << c.kind;
            always = always || c.always;
        }
        // A table made of computed columns alone has nothing that could be inserted.
        if (names.isEmpty())
            return;
        QSqlQuery query(FDB.ZC());
        query.setForwardOnly(true);
        // Exact numbers come as their digits, not as a double that may round them.
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Ordered by the key when there is one, so two backups of the same data list the rows
        // alike. Without a key the order is whatever the engine returns.
        const QString select = QStringLiteral("SELECT ") + selects.join(QLatin1String(", ")) +
                               QStringLiteral(" FROM ") + q(table) +
                               (key.isEmpty() ? QString()
                                              : QStringLiteral(" ORDER BY ") + key.join(QLatin1String(", ")));
        if (!query.exec(select))
            throw EDatabaseError(queryError(query));
        const QString head = QStringLiteral("INSERT INTO ") + q(table) + QStringLiteral(" (") +
                             names.join(QLatin1String(", ")) + u')' +
                             (always ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString()) +
                             QStringLiteral(" VALUES (");
        while (query.next()) {
            QStringList values;
            // For each column that did not fit: its position and the pieces still to be written.
            QList<std::pair<int, QList<std::pair<QString, qsizetype>>>> rest;
            // Shared by all long values of the row, as they end in one statement. The columns are
            // served from left to right, and a later one gets what the earlier ones left.
            qsizetype budget = kFirebirdStatement;
            for (int i = 0; i < names.size(); ++i) {
                const QVariant v = query.value(i);
                auto pieces = fbPieces(kinds[i], v);
                if (pieces.isEmpty()) {
                    values << fbLiteral(kinds[i], v);
                    continue;
                }
                // What does not fit in the INSERT is appended to the value afterwards.
                const qsizetype end = fbTake(pieces, 0, budget, false);
                // Takes the cost of the chosen pieces off for the columns that follow. A binary
                // value of 5000000 bytes makes 157 pieces; 140 of them fit in a fresh budget, and
                // the other 17 go to an UPDATE.
                for (qsizetype p = 0; p < end; ++p)
                    budget -= pieces[p].second;
                // With the budget used up, the column starts as an empty value and not as NULL,
                // since appending to NULL with || gives NULL again.
                values << (end == 0 ? (kinds[i] == FbKind::BinaryBlob ? QStringLiteral("X''") : QStringLiteral("''"))
                                    : fbJoin(pieces, 0, end));
                if (end < pieces.size())
                    rest << std::pair{i, pieces.mid(end)};
            }
            line(head + values.join(QLatin1String(", ")) + QStringLiteral(");"));
            // Rows that went in whole need no key, so a table without one is a problem only when a
            // value was really too long.
            if (rest.isEmpty())
                continue;
            // The rest of a long value goes to the row found by its key.
            QStringList where;
            for (const QString& k : key) {
                // Both lists hold quoted names, so they can be compared directly. A key column
                // that was not selected, such as a computed one, gives -1.
                const int i = names.indexOf(k);
                // One NULL makes the whole key useless, because a comparison with = never finds
                // it. The conditions gathered so far are thrown away, so that a partial key cannot
                // match other rows.
                if (i < 0 || query.value(i).isNull()) {
                    where.clear();
                    break;
                }
                where << k + QStringLiteral(" = ") + fbLiteral(kinds[i], query.value(i));
            }
            // Raised when there is no key, or when this row's key holds a NULL. The INSERT is
            // already written by then, so the caller has to discard the unfinished script.
            if (where.isEmpty())
                throw EDatabaseError(QStringLiteral("Tabela %1 nie ma klucza, po którym można dopisać długą wartość "
                                                    "kolumny %2: kopii zapasowej nie utworzono")
                                         .arg(table, names[rest.first().first]));
            const QString tail = QStringLiteral(" WHERE ") + where.join(QLatin1String(" AND ")) + u';';
            for (const auto& [i, pieces] : rest) {
                for (qsizetype at = 0; at < pieces.size();) {
                    // Each UPDATE has a full budget of its own, and at least one piece is taken,
                    // so the loop ends even for a piece larger than the budget.
                    const qsizetype end = fbTake(pieces, at, kFirebirdStatement, true);
                    // The column's present value stands first, so the pieces are added at the end
                    // in their order.
                    line(QStringLiteral("UPDATE ") + q(table) + QStringLiteral(" SET ") + names[i] +
                         QStringLiteral(" = ") + names[i] + QStringLiteral(" || ") + fbJoin(pieces, at, end) + tail);
                    at = end;
                }
            }
        }
        // As in tableRows(), a fetch that failed looks like the end of the rows until the error is
        // asked for.
        if (query.lastError().isValid())
            throw EDatabaseError(queryError(query));
    }

    // Firebird stores a trigger's kind as one number: BEFORE or AFTER, then up to three
    // of INSERT, UPDATE and DELETE.
    static QString fbTriggerKind(qint64 type)
    {
        // After adding one, the lowest bit says BEFORE or AFTER, and three pairs of bits above it
        // name the actions. Type 1 gives 2: BEFORE INSERT. Type 17 gives 18, binary 10010: BEFORE,
        // then 1 and 2, so INSERT OR UPDATE. Type 114 gives 115, which reads AFTER INSERT OR
        // UPDATE OR DELETE.
        const qint64 t = type + 1;
        QString out = (t & 1) ? QStringLiteral("AFTER ") : QStringLiteral("BEFORE ");
        QStringList actions;
        for (int shift : {1, 3, 5}) {
            switch ((t >> shift) & 3) {
            case 1:
                actions << QStringLiteral("INSERT");
                break;
            case 2:
                actions << QStringLiteral("UPDATE");
                break;
            case 3:
                actions << QStringLiteral("DELETE");
                break;
            // An empty pair means no further action, as for a trigger that fires on one action
            // only.
            default:
                break;
            }
        }
        return out + actions.join(QLatin1String(" OR "));
    }

    // Writes the script in stages that go over all tables: generators, tables, rows, counters,
    // identity columns, indexes, foreign keys and triggers. The stages also suit restoreInSteps(),
    // which commits at each change from schema statements to rows, so grouping the definitions
    // keeps the number of commits small.
    void firebird(const QStringList& only)
    {
        // The version decides which catalogue fields may be asked for and how an identity column
        // is restarted. It is read from the server and not assumed.
        const int major = MajorVersion(
            rows(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"))
                .value(0)
                .value(0)
                .toString());
        QStringList tables;
        for (const QString& t : column(QStringLiteral(
                 "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                 "RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE, 0) = 0 ORDER BY RDB$RELATION_NAME"))) {
            // The caller may name a table as the catalogue holds it or in a form that
            // CatalogueName() maps to that; both are compared without regard to case.
            const QString name = trimmed(t);
            if (only.isEmpty() || only.contains(name, Qt::CaseInsensitive) ||
                only.contains(CatalogueName(FEngine, name), Qt::CaseInsensitive))
                tables << name;
        }
        // The generators: every one of the database, or those the named tables' triggers draw from.
        QStringList generators;
        // Before version 3 the catalogue has no increment field, so the constant 1 takes its place
        // and the answers keep their shape.
        const QString increment = major >= 3 ? QStringLiteral("RDB$GENERATOR_INCREMENT") : QStringLiteral("1");
        if (only.isEmpty()) {
            generators = column(QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                                               "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        } else {
            for (const QString& t : tables)
                generators += column(QStringLiteral("SELECT DISTINCT d.RDB$DEPENDED_ON_NAME FROM RDB$DEPENDENCIES d "
                                                    "JOIN RDB$TRIGGERS t ON t.RDB$TRIGGER_NAME = d.RDB$DEPENDENT_NAME "
                                                    "WHERE d.RDB$DEPENDED_ON_TYPE = 14 AND t.RDB$RELATION_NAME = ?"),
                                     {t});
            generators.sort();
            // Two tables may draw from the same generator, and a second CREATE SEQUENCE for it
            // would fail.
            generators.removeDuplicates();
        }
        QStringList counters;
        for (QString g : generators) {
            g = trimmed(g);
            // GEN_ID with a step of 0 returns the current value without moving it, so making a
            // backup does not use up numbers. The name appears once as a quoted identifier and
            // once as a bound value.
            const auto state = rows(QStringLiteral("SELECT GEN_ID(") + q(g) + QStringLiteral(", 0), ") + increment +
                                    QStringLiteral(" FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                                    {g});
            const qint64 step = state.value(0).value(1).toLongLong();
            // An increment of 1 is the default and is left out, which also keeps the statement
            // readable for versions without that clause. A 0 is left out as well; it is also what
            // a missing answer turns into.
            line(QStringLiteral("CREATE SEQUENCE ") + q(g) +
                 (step != 1 && step != 0 ? QStringLiteral(" INCREMENT BY %1").arg(step) : QString()) + u';');
            // The generator's current value: the next one drawn follows it.
            counters << QStringLiteral("SET GENERATOR ") + q(g) + QStringLiteral(" TO ") +
                            state.value(0).value(0).toString() + u';';
        }

        // What the later stages need of a table, so that the catalogue is read once for the
        // columns and constraints.
        struct Table {
            QString name;
            QList<FbColumn> columns;
            FbConstraints constraints;
        };
        QList<Table> described;
        for (const QString& t : tables) {
            Table d{t, fbColumns(t, major), fbConstraints(t)};
            QStringList defs;
            for (const FbColumn& c : d.columns)
                defs << c.definition;
            // Constraints come after the columns, because they refer to them by name.
            defs += d.constraints.inTable;
            line(QStringLiteral("CREATE TABLE ") + q(t) + QStringLiteral(" (\n  ") + defs.join(QLatin1String(",\n  ")) +
                 QStringLiteral("\n);"));
            described << d;
        }
        // Rows before the indexes, which would slow every row down, and before the foreign
        // keys and triggers, which would judge and change them.
        for (const Table& d : described)
            fbRows(d.name, d.columns, d.constraints.key);
        // Set after the rows, so nothing that happens while they go in can move a counter away
        // from its saved value.
        for (const QString& c : counters)
            line(c);
        for (const Table& d : described) {
            for (const FbColumn& c : d.columns) {
                if (c.identity.isEmpty())
                    continue;
                const auto state = rows(QStringLiteral("SELECT GEN_ID(") + q(c.identity) + QStringLiteral(", 0), ") +
                                        increment + QStringLiteral(" FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                                        {c.identity});
                // Up to version 3 a restarted column draws the value after the one given,
                // from version 4 on the value given itself.
                qint64 restart = state.value(0).value(0).toLongLong();
                // With a current value of 41 and a step of 1, version 3 gets RESTART WITH 41 and
                // version 4 gets 42. In both the next key is 42.
                if (major >= 4)
                    restart += state.value(0).value(1).toLongLong();
                line(QStringLiteral("ALTER TABLE ") + q(d.name) + QStringLiteral(" ALTER COLUMN ") + q(c.name) +
                     QStringLiteral(" RESTART WITH %1;").arg(restart));
            }
        }
        for (const Table& d : described) {
            // Indexes that belong to a constraint are excluded, since they were made with the
            // table or will be made with its foreign key.
            for (const QVariantList& i :
                 rows(QStringLiteral("SELECT i.RDB$INDEX_NAME, COALESCE(i.RDB$UNIQUE_FLAG, 0), "
                                     "COALESCE(i.RDB$INDEX_TYPE, 0), i.RDB$EXPRESSION_SOURCE, "
                                     "COALESCE(i.RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES i WHERE "
                                     "i.RDB$RELATION_NAME = ? AND COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS "
                                     "(SELECT 1 FROM RDB$RELATION_CONSTRAINTS c WHERE c.RDB$INDEX_NAME = "
                                     "i.RDB$INDEX_NAME) ORDER BY i.RDB$INDEX_NAME"),
                      {d.name})) {
                const QString name = trimmed(i[0]);
                QString text = QStringLiteral("CREATE ") + (i[1].toInt() == 1 ? QStringLiteral("UNIQUE ") : QString()) +
                               (i[2].toInt() == 1 ? QStringLiteral("DESCENDING ") : QString()) +
                               QStringLiteral("INDEX ") + q(name) + QStringLiteral(" ON ") + q(d.name);
                // An index on an expression has its text here, with the brackets included. The
                // others are described by their columns.
                if (!i[3].isNull())
                    text += QStringLiteral(" COMPUTED BY ") + i[3].toString().trimmed();
                else
                    text += QStringLiteral(" (") + indexColumns(name).join(QLatin1String(", ")) + u')';
                line(text + u';');
                // An index cannot be created inactive, so it is made first and switched off after
                // that.
                if (i[4].toInt() == 1)
                    line(QStringLiteral("ALTER INDEX ") + q(name) + QStringLiteral(" INACTIVE;"));
            }
        }
        // The rows of all tables are in by now, so the order of the tables does not matter for
        // references, including those that point both ways.
        for (const Table& d : described)
            for (const QString& f : d.constraints.foreign)
                line(QStringLiteral("ALTER TABLE ") + q(d.name) + QStringLiteral(" ADD ") + f + u';');
        // A trigger's body ends its statements with ";": the script ends the triggers with
        // another terminator, as the engine's own tool reads them.
        bool term = false;
        for (const Table& d : described) {
            for (const QVariantList& t :
                 rows(QStringLiteral("SELECT t.RDB$TRIGGER_NAME, t.RDB$TRIGGER_TYPE, "
                                     "COALESCE(t.RDB$TRIGGER_SEQUENCE, 0), COALESCE(t.RDB$TRIGGER_INACTIVE, 0), "
                                     "t.RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS t "
                                     "WHERE t.RDB$RELATION_NAME = ? AND COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 AND NOT "
                                     "EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS c WHERE c.RDB$TRIGGER_NAME = "
                                     "t.RDB$TRIGGER_NAME) ORDER BY t.RDB$TRIGGER_NAME"),
                      {d.name})) {
                const QString name = trimmed(t[0]);
                // A trigger can be stored in compiled form alone, with its source removed. It
                // could not be written back, so the backup stops instead of leaving it out.
                if (t[4].isNull())
                    throw EDatabaseError(
                        QStringLiteral("Wyzwalacz %1 tabeli %2 nie ma zapisanego tekstu").arg(name, d.name));
                // The terminator is changed once, before the first trigger, and a database without
                // triggers gets no SET TERM at all. SplitScript() reads the same statement when
                // the script is restored.
                if (!term)
                    line(QStringLiteral("SET TERM ^ ;"));
                term = true;
                // The header is put together from the catalogue. The stored source begins after
                // it, with the variable declarations and the body, and ends with the terminator ^
                // in place of the semicolon.
                line(QStringLiteral("CREATE TRIGGER ") + q(name) + QStringLiteral(" FOR ") + q(d.name) +
                     (t[3].toInt() == 1 ? QStringLiteral(" INACTIVE ") : QStringLiteral(" ACTIVE ")) +
                     fbTriggerKind(t[1].toLongLong()) + QStringLiteral(" POSITION ") + t[2].toString() + u'\n' +
                     t[4].toString().trimmed() + u'^');
            }
        }
        // Ended by ^, because that is still the terminator in force when this line is read.
        if (term)
            line(QStringLiteral("SET TERM ; ^"));
    }

private:
    TLumDatabase& FDB;
    QIODevice& FOut;
    TEngine FEngine;
};

}  // namespace

// Writes to a device that is already open. On an exception the device holds the part written so
// far, and dropping it is up to the caller, as BackupToFile() does.
void TLumDump::Backup(QIODevice& Out)
{
    if (!FDB || !FDB->ConnectionActive())
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych."));
    // Held until the function returns or raises, so the database is marked busy for the whole run.
    TLumBusyHold<TLumDatabase> hold(*FDB, QStringLiteral("Dump"));
    DumpRun run(*FDB, Out);
    // An SQL comment that tells a reader what the script holds; it is not needed to restore it.
    run.line(QStringLiteral("-- Kopia zapasowa bazy danych %1 (%2), %3")
                 .arg(FDB->CDB().DBName(), FDB->Protocol(),
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    switch (FDB->Engine()) {
    case TEngine::SQLite:
        run.sqlite(TableNames);
        break;
    case TEngine::MySQL:
        run.mysql(TableNames);
        break;
    case TEngine::PostgreSQL:
        run.postgres(TableNames);
        break;
    case TEngine::Firebird:
        run.firebird(TableNames);
        break;
    case TEngine::MSSQL: {
        const auto catalogue = LumDumpMssql::LiveCatalogue(*FDB);
        // SQL Server has a writer of its own, which hands over its text bit by bit. It still goes
        // through line(), so a failed write raises here too.
        LumDumpMssql::WriteScript(*catalogue, TableNames, [&run](const QString& s) { run.line(s); });
        break;
    }
    default:
        throw EDatabaseError(
            QStringLiteral("Kopii zapasowej bazy danych %1 nie można tu utworzyć").arg(FDB->Protocol()));
    }
}

void TLumDump::BackupToFile(const QString& FileName)
{
    TAtomicFileWriter file(FileName);
    if (!file.Open())
        throw EDatabaseError(file.ErrorString());
    try {
        // The script goes to the writer's device, and Commit() is called only after all of it was
        // written. After an exception Cancel() comes instead, and the same exception goes on to
        // the caller.
        Backup(file.Device());
    } catch (...) {
        file.Cancel();
        throw;
    }
    if (!file.Commit())
        throw EDatabaseError(file.ErrorString());
}

QString TLumDump::BackupToString()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into `bytes`, which is declared before it and so outlives it.
    buffer.open(QIODevice::WriteOnly);
    Backup(buffer);
    return QString::fromUtf8(bytes);
}

// Cuts a script into statements without their terminators. It goes by tokens and not by
// characters, so that a semicolon inside a literal or a name is no end. SET TERM lines steer the
// cutting and are not returned, because the server does not know them.
QStringList TLumDump::SplitScript(const QString& Script, TEngine Engine)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const std::vector<TSqlToken> tokens = ScanSql(Engine, Script);
    // What ends a statement: ";", or on Firebird what "SET TERM" chose, so that a trigger's
    // body keeps its own semicolons.
    QString terminator = QStringLiteral(";");
    // Position of the first token of the statement being read, or -1 between two statements.
    qsizetype start = -1;
    // Tokens before this position belong to a terminator already used. It matters for one of
    // several characters, such as !!, which the scanner may return as more than one token.
    qsizetype skipTo = -1;
    bool trigger = false;
    // BEGIN and CASE open a block of a trigger's body, END closes one ("END IF", "END LOOP"
    // and the like close what never opened one here).
    int blocks = 0;
    int words = 0;
    // The first words of the statement in upper case, at most four, from which a trigger is
    // recognised.
    QStringList head;
    auto finish = [&](qsizetype to) {
        const QString statement = Script.mid(start, to - start).trimmed();
        start = -1;
        if (Engine == TEngine::Firebird) {
            // "SET TERM ^" ended by ";" makes ^ the terminator. Later "SET TERM ;" ended by "^"
            // brings the semicolon back. Either one changes how the next tokens are judged, so it
            // has to be noticed here, while the loop is running.
            const QRegularExpressionMatch m = setTerm.match(statement);
            if (m.hasMatch()) {
                terminator = m.captured(1);
                return;
            }
        }
        out << statement;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TSqlToken& t = tokens[i];
        if (t.pos < skipTo)
            continue;
        // The script's text is compared at the token's position, so a terminator longer than one
        // token is recognised as well. A symbol inside brackets never ends a statement.
        const bool end = t.type == TSqlToken::Symbol && t.depth == 0 &&
                         QStringView(Script).mid(t.pos).startsWith(terminator);
        if (start < 0) {
            // A terminator with nothing before it, as in ";;", is passed over and gives no empty
            // statement.
            if (end) {
                skipTo = t.pos + terminator.size();
                continue;
            }
            start = t.pos;
            trigger = false;
            blocks = 0;
            words = 0;
            head.clear();
        }
        if (!end) {
            if (t.type == TSqlToken::Word && words < 4) {
                head << t.view(Script).toString().toUpper();
                ++words;
                // Accepts CREATE TRIGGER and also one word between the two, as in CREATE TEMP
                // TRIGGER or CREATE CONSTRAINT TRIGGER.
                trigger = head.size() >= 2 && head[0] == QLatin1String("CREATE") &&
                          (head[1] == QLatin1String("TRIGGER") ||
                           (head.size() >= 3 && head[2] == QLatin1String("TRIGGER")));
            }
            // A trigger's body holds statements of its own: it ends at the END that closes its
            // BEGIN, not at one that closes a CASE inside it.
            if (trigger && t.type == TSqlToken::Word) {
                if (t.isWord(Script, QLatin1StringView("BEGIN")) || t.isWord(Script, QLatin1StringView("CASE"))) {
                    // In BEGIN SELECT CASE WHEN a THEN b END; END; the count goes 1, 2, 1 and 0.
                    // The first semicolon finds 1 and stays in the body, the second finds 0 and
                    // ends the trigger.
                    ++blocks;
                } else if (t.isWord(Script, QLatin1StringView("END")) && blocks > 0) {
                    // Looks one token ahead, since END alone does not say what it closes. The last
                    // token of the script has no successor.
                    const TSqlToken* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
                    const bool closesOther = next && (next->isWord(Script, QLatin1StringView("IF")) ||
                                                      next->isWord(Script, QLatin1StringView("LOOP")) ||
                                                      next->isWord(Script, QLatin1StringView("WHILE")) ||
                                                      next->isWord(Script, QLatin1StringView("REPEAT")));
                    if (!closesOther)
                        --blocks;
                }
            }
            continue;
        }
        // A trigger without a BEGIN block (one statement, or a function called) ends at the first
        // terminator as any statement does.
        if (trigger && blocks > 0 && terminator == QLatin1String(";"))
            continue;
        skipTo = t.pos + terminator.size();
        finish(t.pos);
    }
    // The last statement may come without a terminator; it runs to the end of the script.
    if (start >= 0 && !Script.mid(start).trimmed().isEmpty())
        finish(Script.size());
    return out;
}

namespace {

// An object a statement creates and how it is dropped again; empty for other statements.
QString DropStatement(const QString& statement, TEngine engine)
{
    // The statement is scanned as well, so that a quoted name with blanks in it stays one token.
    const std::vector<TSqlToken> tokens = ScanSql(engine, statement);
    if (tokens.empty() || !(tokens[0].isWord(statement, QLatin1StringView("CREATE")) ||
                            tokens[0].isWord(statement, QLatin1StringView("RECREATE"))))
        return QString();
    static const QStringList between{QStringLiteral("OR"),        QStringLiteral("ALTER"),
                                     QStringLiteral("GLOBAL"),    QStringLiteral("TEMPORARY"),
                                     QStringLiteral("UNIQUE"),    QStringLiteral("ASC"),
                                     QStringLiteral("ASCENDING"), QStringLiteral("DESC"),
                                     QStringLiteral("DESCENDING")};
    static const QStringList kinds{QStringLiteral("TABLE"),     QStringLiteral("VIEW"),
                                   QStringLiteral("SEQUENCE"),  QStringLiteral("GENERATOR"),
                                   QStringLiteral("TRIGGER"),   QStringLiteral("PROCEDURE"),
                                   QStringLiteral("FUNCTION"),  QStringLiteral("DOMAIN"),
                                   QStringLiteral("EXCEPTION"), QStringLiteral("INDEX")};
    // Steps over the words that may stand between CREATE and the kind of object, and takes the
    // token after the kind as the name. CREATE UNIQUE INDEX "IX" gives DROP INDEX "IX". The bound
    // leaves room for that name, so a statement cut short gives nothing.
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].type != TSqlToken::Word)
            return QString();
        const QString word = tokens[i].view(statement).toString().toUpper();
        if (between.contains(word))
            continue;
        const TSqlToken& name = tokens[i + 1];
        if (!kinds.contains(word) || (name.type != TSqlToken::Word && name.type != TSqlToken::QuotedName))
            return QString();
        // The name is taken as it was written, quotes included, so it denotes the same object in
        // the DROP.
        return QStringLiteral("DROP ") + word + u' ' + name.view(statement).toString();
    }
    return QString();
}

// Statements that change the schema take effect on Firebird only at their commit.
bool ChangesSchema(const QString& statement)
{
    // SET is in the list for SET GENERATOR, which the backup writes among the schema statements.
    // Being listed here keeps the counters from forcing a commit of their own.
    static const QStringList words{QStringLiteral("CREATE"),  QStringLiteral("RECREATE"), QStringLiteral("ALTER"),
                                   QStringLiteral("DROP"),    QStringLiteral("SET"),      QStringLiteral("COMMENT"),
                                   QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),   QStringLiteral("DECLARE")};
    return words.contains(FirstWord(statement).toUpper());
}

}  // namespace

// Runs all of the script or, where the engine allows it, nothing of it: a failure on SQLite,
// PostgreSQL or SQL Server is rolled back. On MySQL the statements run before the failure stay.
void TLumDump::Restore(const QString& Script)
{
    if (!FDB || !FDB->ConnectionActive())
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych."));
    const TEngine engine = FDB->Engine();
    // Split completely before the first statement runs, so the count in the log is known from the
    // start.
    const QStringList statements = SplitScript(Script, engine);
    if (engine == TEngine::Firebird) {
        // Returns before the busy hold below is taken, as the Firebird path takes its own.
        restoreInSteps(statements);
        return;
    }
    // MySQL commits at every schema statement: a transaction would only pretend.
    const bool whole = engine == TEngine::SQLite || engine == TEngine::PostgreSQL || engine == TEngine::MSSQL;
    TLumBusyHold<TLumDatabase> hold(*FDB, QStringLiteral("Restore"));
    if (whole)
        FDB->BeginTransaction();
    // Statements finished so far. run() adds one for its message, so a failure names the statement
    // by its place in the script, counted from 1.
    int done = 0;
    try {
        for (const QString& s : statements) {
            run(s, done);
            ++done;
        }
        if (whole)
            FDB->Commit();
    } catch (...) {
        if (whole)
            FDB->Rollback();
        // Called after success and failure alike, since what was read from the database before may
        // no longer match it.
        FDB->ClearBuffers();
        FDB->Log(QStringLiteral("***ERROR: Restore [%1 of %2 statements run]").arg(done).arg(statements.size()), 0);
        throw;
    }
    FDB->ClearBuffers();
    FDB->Log(QStringLiteral("Restore [%1 statements]").arg(done), 0);
}

void TLumDump::run(const QString& statement, int done)
{
    QSqlQuery q(FDB->ZC());
    q.setForwardOnly(true);
    if (!q.exec(statement)) {
        // An INSERT can be megabytes long, so the message shows the first 200 characters.
        const QString shown = statement.size() > 200 ? statement.left(200) + QStringLiteral("…") : statement;
        throw EDatabaseError(QStringLiteral("Polecenie %1 kopii zapasowej nie powiodło się: %2\n%3")
                                 .arg(done + 1)
                                 .arg(queryError(q), shown));
    }
}

// Firebird lets rows into a new table only after the commit that made it, so one transaction for
// everything is not possible. The script runs in steps instead, each creation is remembered with
// its DROP, and after a failure those are run to bring the database back.
void TLumDump::restoreInSteps(const QStringList& statements)
{
    // Every commit below would also commit the caller's open work.
    if (FDB->InTransaction())
        throw EDatabaseError(QStringLiteral("Nie można odtworzyć kopii zapasowej w trakcie transakcji."));
    TLumBusyHold<TLumDatabase> hold(*FDB, QStringLiteral("Restore"));
    // What committed steps created, oldest first, and what the open step has created.
    QStringList committed;
    QStringList pending;
    bool schemaPending = false;
    int done = 0;
    try {
        FDB->BeginTransaction();
        for (const QString& s : statements) {
            // Commits only when a run of schema statements ends. CREATE A, CREATE B, INSERT gives
            // one commit, before the INSERT; two statements for rows in a row need none between
            // them.
            if (schemaPending && !ChangesSchema(s)) {
                // A table made in this transaction cannot take rows before it commits.
                try {
                    FDB->Commit();
                } catch (const EDatabaseError& e) {
                    throw EDatabaseError(
                        QStringLiteral("Zatwierdzenie poleceń 1–%1 kopii zapasowej nie powiodło się: %2")
                            .arg(done)
                            .arg(e.Message()));
                }
                // Moved only after the commit succeeded. Until then the objects vanish with the
                // rollback, and a DROP for them would fail.
                committed += pending;
                pending.clear();
                schemaPending = false;
                FDB->BeginTransaction();
            }
            run(s, done);
            ++done;
            if (ChangesSchema(s)) {
                // Set for each schema statement, also for those such as ALTER that create nothing
                // to drop: they too must be committed before rows follow.
                schemaPending = true;
                const QString drop = DropStatement(s, TEngine::Firebird);
                if (!drop.isEmpty())
                    pending << drop;
            }
        }
        try {
            FDB->Commit();
        } catch (const EDatabaseError& e) {
            throw EDatabaseError(
                QStringLiteral("Zatwierdzenie kopii zapasowej nie powiodło się: %1").arg(e.Message()));
        }
    } catch (const EDatabaseError& e) {
        // Undoes the step still open. The test is needed because the error may have come when no
        // transaction was running.
        if (FDB->InTransaction())
            FDB->Rollback();
        // What earlier steps committed is dropped again, newest first: a table with its
        // rows, indexes and triggers, a generator with its value.
        QStringList left;
        // Backwards, because later objects rest on earlier ones: an index or a trigger goes before
        // its table. A drop that fails does not stop the others.
        for (qsizetype i = committed.size() - 1; i >= 0; --i) {
            QSqlQuery q(FDB->ZC());
            if (!q.exec(committed[i]))
                left << committed[i].section(u' ', 1) + QStringLiteral(" (") + queryError(q) + u')';
        }
        FDB->ClearBuffers();
        FDB->Log(QStringLiteral("***ERROR: Restore [%1 of %2 statements run]").arg(done).arg(statements.size()), 0);
        // With everything removed the first error goes on unchanged. Otherwise it is extended by
        // the list, so the user learns what is still in the database.
        if (left.isEmpty())
            throw;
        throw EDatabaseError(e.Message() + QStringLiteral("\nNie udało się usunąć tego, co odtworzono: ") +
                             left.join(QLatin1String("; ")));
    }
    FDB->ClearBuffers();
    FDB->Log(QStringLiteral("Restore [%1 statements]").arg(done), 0);
}

void TLumDump::RestoreFromFile(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(FileName, f.errorString()));
    // Read as UTF-8, the encoding line() writes. The whole file is held in memory, as the splitter
    // works on the complete text.
    Restore(QString::fromUtf8(f.readAll()));
}
