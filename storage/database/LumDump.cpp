#include "storage/database/LumDump.h"

#include "platform/AtomicFileWriter.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumSqlScanner.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <cmath>

using namespace LumSql;

namespace {

// Values longer than this go to a MySQL server in pieces: one statement must fit in the
// server's packet, 16 MiB unless an administrator raised it.
constexpr qsizetype kMySqlPiece = 512 * 1024;

QString queryError(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

QString quoteName(TEngine e, QString n)
{
    if (e == TEngine::MySQL)
        return u'`' + n.replace(u'`', QLatin1String("``")) + u'`';
    return u'"' + n.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString textLiteral(TEngine e, QString s)
{
    if (e == TEngine::MySQL) {
        // The script sets a mode in which the backslash escapes, whatever the server's.
        QString out;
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

QString blobLiteral(TEngine e, const QByteArray& b)
{
    const QString hex = QString::fromLatin1(b.toHex());
    if (e == TEngine::PostgreSQL)
        return QStringLiteral("'\\x") + hex + QStringLiteral("'::bytea");
    return QStringLiteral("X'") + hex + u'\'';
}

QString literal(TEngine e, const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Bool:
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
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return blobLiteral(e, v.toByteArray());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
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

class DumpRun {
public:
    DumpRun(TLumDatabase& db, QIODevice& out) : FDB(db), FOut(out), FEngine(db.Engine()) {}

    void line(const QString& s)
    {
        const QByteArray b = s.toUtf8() + '\n';
        if (FOut.write(b) != b.size())
            throw EDatabaseError(QStringLiteral("Nie można zapisać kopii zapasowej: ") + FOut.errorString());
    }

    // The rows of a schema query, read whole (they are few).
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q(FDB.ZC());
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (const QVariant& p : params)
            q.addBindValue(p);
        ok = ok && q.exec();
        if (!ok)
            throw EDatabaseError(queryError(q));
        QList<QVariantList> out;
        const int n = q.record().count();
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < n; ++i)
                r << q.value(i);
            out << r;
        }
        return out;
    }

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
        QSqlQuery q(FDB.ZC());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + quoteName(FEngine, table)))
            throw EDatabaseError(queryError(q));
        const QSqlRecord rec = q.record();
        QStringList names;
        QList<int> taken;
        for (int i = 0; i < rec.count(); ++i) {
            if (skip.contains(rec.fieldName(i)))
                continue;
            names << quoteName(FEngine, rec.fieldName(i));
            taken << i;
        }
        const QString head = QStringLiteral("INSERT INTO ") + quoteName(FEngine, table) + QStringLiteral(" (") +
                             names.join(QLatin1String(", ")) + u')' + prefix + QStringLiteral(" VALUES (");
        while (q.next()) {
            QStringList values;
            QList<std::pair<int, QVariant>> pieces;
            for (int i : taken) {
                const QVariant v = q.value(i);
                QString lit = literal(FEngine, v);
                if (FEngine == TEngine::MySQL && !keys.isEmpty() && lit.size() > kMySqlPiece &&
                    (v.metaType().id() == QMetaType::QByteArray || v.metaType().id() == QMetaType::QString)) {
                    pieces << std::pair{i, v};
                    lit = v.metaType().id() == QMetaType::QByteArray ? QStringLiteral("X''") : QStringLiteral("''");
                }
                values << lit;
            }
            line(head + values.join(QLatin1String(", ")) + QStringLiteral(");"));
            for (const auto& [i, v] : pieces)
                appendInPieces(table, rec, q, keys, i, v);
        }
        if (q.lastError().isValid())
            throw EDatabaseError(queryError(q));
    }

    void appendInPieces(const QString& table, const QSqlRecord& rec, const QSqlQuery& q, const QStringList& keys,
                        int column, const QVariant& v)
    {
        QStringList where;
        for (const QString& k : keys)
            where << quoteName(FEngine, k) + QStringLiteral(" = ") + literal(FEngine, q.value(rec.indexOf(k)));
        const QString name = quoteName(FEngine, rec.fieldName(column));
        const QString head = QStringLiteral("UPDATE ") + quoteName(FEngine, table) + QStringLiteral(" SET ") + name +
                             QStringLiteral(" = CONCAT(") + name + QStringLiteral(", ");
        const QString tail = QStringLiteral(") WHERE ") + where.join(QLatin1String(" AND ")) + u';';
        if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            for (qsizetype at = 0; at < b.size(); at += kMySqlPiece / 2)
                line(head + blobLiteral(FEngine, b.mid(at, kMySqlPiece / 2)) + tail);
        } else {
            const QString s = v.toString();
            qsizetype at = 0;
            while (at < s.size()) {
                qsizetype len = qMin(kMySqlPiece / 4, s.size() - at);
                // A character of two halves stays whole.
                if (at + len < s.size() && s.at(at + len - 1).isHighSurrogate())
                    --len;
                line(head + textLiteral(FEngine, s.mid(at, len)) + tail);
                at += len;
            }
        }
    }

    void sqlite(const QStringList& only)
    {
        const auto objects = rows(QStringLiteral(
            "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\' ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, "
            "rowid"));
        auto wanted = [&](const QString& table) { return only.isEmpty() || only.contains(table, Qt::CaseInsensitive); };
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
                    const QString n = literal(FEngine, s[0]);
                    line(QStringLiteral("UPDATE sqlite_sequence SET seq = %1 WHERE name = %2;").arg(s[1].toString(), n));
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
            if (type == QLatin1String("view") ? !only.isEmpty() : !tables.contains(o[2].toString()))
                continue;
            line(o[3].toString() + u';');
        }
    }

    void mysql(const QStringList& only)
    {
        QStringList tables = column(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
        if (!only.isEmpty())
            tables.removeIf([&](const QString& t) { return !only.contains(t, Qt::CaseInsensitive); });
        line(QStringLiteral("SET @TALDRIX_OLD_FK = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0;"));
        line(QStringLiteral("SET @TALDRIX_OLD_MODE = @@SQL_MODE, "
                            "SQL_MODE = 'NO_AUTO_VALUE_ON_ZERO,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION';"));
        for (const QString& t : tables) {
            const auto create = rows(QStringLiteral("SHOW CREATE TABLE ") + quoteName(FEngine, t));
            if (create.isEmpty())
                throw EDatabaseError(QStringLiteral("Brak opisu tabeli ") + t);
            line(create.first().value(1).toString() + u';');
            const QStringList keys =
                column(QStringLiteral("SELECT column_name FROM information_schema.key_column_usage WHERE "
                                      "table_schema = DATABASE() AND table_name = ? AND constraint_name = 'PRIMARY' "
                                      "ORDER BY ordinal_position"),
                       {t});
            tableRows(t, QString(), keys);
        }
        line(QStringLiteral("SET FOREIGN_KEY_CHECKS = @TALDRIX_OLD_FK, SQL_MODE = @TALDRIX_OLD_MODE;"));
    }

    void postgres(const QStringList& only)
    {
        line(QStringLiteral("SET standard_conforming_strings = on;"));
        const auto tables =
            rows(QStringLiteral("SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema() ORDER BY c.relname"));
        QStringList foreign;
        QStringList after;
        for (const QVariantList& t : tables) {
            const QString name = t[1].toString();
            if (!only.isEmpty() && !only.contains(name, Qt::CaseInsensitive))
                continue;
            const qint64 oid = t[0].toLongLong();
            const QString table = quoteName(FEngine, name);
            QStringList defs;
            QStringList generated;
            bool always = false;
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
                if (c[2].toBool())
                    def += QStringLiteral(" NOT NULL");
                defs << def;
                if (!sequence.isEmpty()) {
                    const auto state = rows(QStringLiteral("SELECT last_value, is_called FROM ") +
                                            quoteName(FEngine, sequence));
                    const QString setval = QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), %3, %4);")
                                               .arg(textLiteral(FEngine, table), textLiteral(FEngine, col),
                                                    state.value(0).value(0).toString(),
                                                    state.value(0).value(1).toBool() ? QStringLiteral("true")
                                                                                     : QStringLiteral("false"));
                    if (identity.isEmpty() || identity == QLatin1String(" ")) {
                        // A serial column: its counter is made before the table that uses it.
                        line(QStringLiteral("CREATE SEQUENCE ") + quoteName(FEngine, sequence) + u';');
                        after << QStringLiteral("ALTER SEQUENCE ") + quoteName(FEngine, sequence) +
                                     QStringLiteral(" OWNED BY ") + table + u'.' + quoteName(FEngine, col) + u';';
                    }
                    after << setval;
                }
            }
            for (const QVariantList& k :
                 rows(QStringLiteral("SELECT conname, pg_get_constraintdef(oid), contype FROM pg_constraint WHERE "
                                     "conrelid = ? AND contype IN ('p', 'u', 'c', 'f') ORDER BY contype, conname"),
                      {oid})) {
                const QString constraint =
                    QStringLiteral("CONSTRAINT ") + quoteName(FEngine, k[0].toString()) + u' ' + k[1].toString();
                if (k[2].toString() == QLatin1String("f"))
                    foreign << QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + constraint + u';';
                else
                    defs << constraint;
            }
            line(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (\n  ") +
                 defs.join(QLatin1String(",\n  ")) + QStringLiteral("\n);"));
            tableRows(name, always ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString(), {}, generated);
            for (const QString& s : after)
                line(s);
            after.clear();
            for (const QString& index : column(
                     QStringLiteral("SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i WHERE i.indrelid = ? AND "
                                    "NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = i.indexrelid) "
                                    "ORDER BY 1"),
                     {oid}))
                line(index + u';');
        }
        for (const QString& f : foreign)
            line(f);
    }

private:
    TLumDatabase& FDB;
    QIODevice& FOut;
    TEngine FEngine;
};

}  // namespace

void TLumDump::Backup(QIODevice& Out)
{
    if (!FDB || !FDB->ConnectionActive())
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych."));
    TLumBusyHold<TLumDatabase> hold(*FDB, QStringLiteral("Dump"));
    DumpRun run(*FDB, Out);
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
    buffer.open(QIODevice::WriteOnly);
    Backup(buffer);
    return QString::fromUtf8(bytes);
}

QStringList TLumDump::SplitScript(const QString& Script, TEngine Engine)
{
    QStringList out;
    const std::vector<TSqlToken> tokens = ScanSql(Engine, Script);
    qsizetype start = -1;
    bool trigger = false;
    bool bodyEnded = false;
    int words = 0;
    QStringList head;
    for (const TSqlToken& t : tokens) {
        const bool end = t.type == TSqlToken::Symbol && t.depth == 0 && t.view(Script) == u";";
        if (start < 0) {
            if (end)
                continue;
            start = t.pos;
            trigger = false;
            bodyEnded = false;
            words = 0;
            head.clear();
        }
        if (!end) {
            if (t.type == TSqlToken::Word && words < 4) {
                head << t.view(Script).toString().toUpper();
                ++words;
                trigger = head.size() >= 2 && head[0] == QLatin1String("CREATE") &&
                          (head[1] == QLatin1String("TRIGGER") ||
                           (head.size() >= 3 && head[2] == QLatin1String("TRIGGER")));
            }
            // A trigger's body holds statements of its own: it ends at its END.
            bodyEnded = t.isWord(Script, QLatin1StringView("END"));
            continue;
        }
        if (trigger && !bodyEnded)
            continue;
        out << Script.mid(start, t.pos - start).trimmed();
        start = -1;
    }
    if (start >= 0) {
        const QString rest = Script.mid(start).trimmed();
        if (!rest.isEmpty())
            out << rest;
    }
    return out;
}

void TLumDump::Restore(const QString& Script)
{
    if (!FDB || !FDB->ConnectionActive())
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych."));
    const TEngine engine = FDB->Engine();
    const QStringList statements = SplitScript(Script, engine);
    // MySQL commits at every schema statement: a transaction would only pretend.
    const bool whole = engine == TEngine::SQLite || engine == TEngine::PostgreSQL;
    TLumBusyHold<TLumDatabase> hold(*FDB, QStringLiteral("Restore"));
    if (whole)
        FDB->BeginTransaction();
    int done = 0;
    try {
        for (const QString& s : statements) {
            QSqlQuery q(FDB->ZC());
            q.setForwardOnly(true);
            if (!q.exec(s)) {
                const QString shown = s.size() > 200 ? s.left(200) + QStringLiteral("…") : s;
                throw EDatabaseError(QStringLiteral("Polecenie %1 kopii zapasowej nie powiodło się: %2\n%3")
                                         .arg(done + 1)
                                         .arg(queryError(q), shown));
            }
            ++done;
        }
        if (whole)
            FDB->Commit();
    } catch (...) {
        if (whole)
            FDB->Rollback();
        FDB->ClearBuffers();
        FDB->Log(QStringLiteral("***ERROR: Restore [%1 of %2 statements run]").arg(done).arg(statements.size()), 0);
        throw;
    }
    FDB->ClearBuffers();
    FDB->Log(QStringLiteral("Restore [%1 statements]").arg(done), 0);
}

void TLumDump::RestoreFromFile(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(FileName, f.errorString()));
    Restore(QString::fromUtf8(f.readAll()));
}
