/*
 * Turns named text values into one INSERT or UPDATE with bound parameters and runs it. Add
 * normalizes a field's type, meaning and value and stores it in the field list; Statement chooses
 * the kind from the key text and asks valuePiece for the SQL fragment and parameters of each
 * field; ExecuteS runs the result. Blob contents take a second pass: the statement inserts an
 * empty blob or leaves the column out, and ExecuteS then writes the bytes to the row found by its
 * key. The list survives a run, so Clear must come before the fields of an unrelated row.
 */
#include "storage/database/LumInsertUpdateRow.h"

#include "storage/BlankText.h"
#include "storage/LumFMUtils.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumSchemaText.h"

using LumSql::TEngine;
using LumSql::TSqlText;

namespace {

bool is(const QString& s, const char* w) { return s == QLatin1String(w); }

// Matches whole words only, so it relies on Add having lower-cased the type and cut its length. A
// type such as "nvarchar" does not match and ends in valuePiece's last branch, where an empty
// value is inserted as NULL instead of an empty text.
bool isTextType(const QString& t) { return is(t, "varchar") || is(t, "text") || is(t, "longtext"); }
bool isBlobType(const QString& t) { return is(t, "blob") || is(t, "longblob"); }

// A key text as the value it compares with: a whole number, or the text itself.
QVariant keyValue(const QString& id)
{
    qint64 n = 0;
    // The type of the result matters later: "42" becomes a qint64, which Statement writes into the
    // WHERE text, while "A7" stays a string and is bound.
    if (TryStrToInt64(id, n))
        return n;
    return id;
}

QDateTime parseDate(const QString& v)
{
    QDateTime d;
    // Raising here stops the run early: ExecuteS builds the statement before it opens a
    // transaction or sends anything.
    if (!TryStrToDateTime(v, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(v));
    return d;
}

qint64 unixOf(const QString& v) { return TLumFMUtils::DateTimeToUnix(ToTDateTime(parseDate(v))); }

qint64 unixNow() { return TLumFMUtils::DateTimeToUnix(ToTDateTime(QDateTime::currentDateTime())); }

double numberOf(const QString& sqlText)
{
    double d = 0;
    if (!TryStrToFloat(sqlText, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(sqlText));
    return d;
}

// One value's place in the statement: the SQL text with its bound values; `none` when the
// field adds nothing (an UPDATE leaves it as it is).
struct Piece {
    // Holds one "?" for each entry of params, in the same order; Statement joins the pieces and
    // relies on that to keep values and placeholders aligned.
    QString sql;
    QVariantList params;
    bool none = false;
};

Piece bound(const QVariant& v) { return {QStringLiteral("?"), {v}, false}; }
// The text enters the statement as it stands, so callers pass only fixed SQL words here; field
// values go through bound().
Piece inlineText(const QString& s) { return {s, {}, false}; }
// For an UPDATE only. An INSERT has already listed the column, so a missing value would shift all
// those after it.
Piece nothing() { return {QString(), {}, true}; }

// The date of a "date" or "datetime" field: SQL Server reads yyyymmdd and friends
// unambiguously only without the "-".
Piece datePiece(const QString& protocol, const QString& text)
{
    if (is(protocol, "mssql")) {
        // "2024-03-05" becomes "20240305"; the CAST then makes the bound text a datetime on the
        // server.
        QString t = text;
        t.remove(u'-');
        return {QStringLiteral("CAST(? as datetime)"), {t}, false};
    }
    return bound(text);
}

// The literal of an item, shared by INSERT and UPDATE where both agree.
Piece valuePiece(TLumInsertRowItem& item, const QString& protocol, bool insert)
{
    // These are references into the item, not copies: when the datetime branch rewrites
    // item.fValue, v changes with it.
    const QString& t = item.fType;
    const QString& m = item.fmType;
    const QString& v = item.fValue;

    if (isTextType(t))
        return bound(v);
    if (isBlobType(t))
        return insert ? bound(QByteArray("", 0)) : nothing();  // the content follows
    if (is(t, "date")) {
        if (v.isEmpty())
            return inlineText(insert ? QStringLiteral("NULL") : QStringLiteral("null"));
        // Taking .date() drops a time of day in the value, so a "date" field stores the day alone.
        return datePiece(protocol, DateToStr(parseDate(v).date()));
    }
    if (is(t, "datetime")) {
        if (v.isEmpty())
            return inlineText(insert ? QStringLiteral("NULL") : QStringLiteral("null"));
        // An INSERT also takes a positive whole number as Unix seconds. The date text replaces the
        // item's value, so a later Statement call on the same list finds the date and no longer
        // the number.
        qint64 seconds = 0;
        if (insert && TryStrToInt64(v, seconds) && seconds > 0)
            item.fValue = DateTimeToStr(FromTDateTime(TLumFMUtils::UnixToDateTime(seconds)));
        return datePiece(protocol, DateTimeToStr(parseDate(item.fValue)));
    }
    // The field's own value is ignored: the row gets the current time. The prefix test also takes
    // longer type names, such as "timestamp without time zone".
    if (t.startsWith(QLatin1String("timestamp"))) {
        if (insert) {
            // SQLite gets the time as a bound number of Unix seconds, taken from this machine's
            // clock; the other engines use their own clock.
            if (is(protocol, "sqlite"))
                return bound(unixNow());
            if (is(protocol, "firebird"))
                return inlineText(QStringLiteral("CURRENT_TIMESTAMP"));
            if (is(protocol, "oracle"))
                return inlineText(QStringLiteral("sysdate"));
            if (is(protocol, "mssql"))
                return inlineText(QStringLiteral("getdate()"));
            return inlineText(QStringLiteral("now()"));
        }
        if (is(protocol, "sqlite"))
            return bound(unixNow());
        if (is(protocol, "postgresql"))
            return inlineText(QStringLiteral("now()"));
        if (is(protocol, "firebird"))
            return inlineText(QStringLiteral("CURRENT_TIMESTAMP"));
        // For the remaining protocols, "oracle" and "mssql" among them, an UPDATE leaves the
        // column out of its SET list.
        return nothing();
    }
    if (is(t, "int")) {
        // toLongLong gives 0 for a text that is still no number after the correction, so this
        // branch does not raise.
        if (is(m, "int"))
            return bound(TLumFMUtils::CorrectIS2S(v).toLongLong());
        if (is(m, "date"))
            return bound(unixOf(v));
        if (is(m, "datetime") || is(m, "datecheck")) {
            // Add turns an empty number into "0": that is "no date" too, not a date to read.
            if (v.isEmpty() || v == QLatin1String("0") || v.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
                return bound(qint64(0));
            return bound(unixOf(v));
        }
        // With another meaning word the text is bound unchanged, and the engine converts it to the
        // column's type.
        return bound(v);
    }
    if (is(t, "double") || (insert && t.startsWith(QLatin1String("double")))) {
        const int precision = is(m, "currency") || is(m, "price") ? 0 : 6;
        return bound(numberOf(TLumFMUtils::CorrectDS2S(v, precision)));
    }
    // A type the builder does not know: the value as text, which the engine converts to
    // the column's type. Nothing for an empty value of an UPDATE; NULL in an INSERT.
    if (v.isEmpty())
        return insert ? inlineText(QStringLiteral("NULL")) : nothing();
    return bound(v);
}

}  // namespace

TLumInsertUpdateRow::TLumInsertUpdateRow(TLumDatabase* M, const QString& TableName) : fLumDB(M)
{
    fTablePrimaryKey = QStringLiteral("id");
    // "orders#Order_ID" gives the table "orders" and the key "order_id". The key is lower-cased
    // because Add compares it with field names that are lower-cased too.
    const qsizetype hash = TableName.indexOf(u'#');
    if (hash >= 0) {
        fTablePrimaryKey = TableName.mid(hash + 1).toLower();
        fTableName = TableName.left(hash);
    } else {
        fTableName = TableName;
    }
}

void TLumInsertUpdateRow::Add(const QString& N, const QString& T_, const QString& T2_, const QString& V_, bool Verify,
                              const QByteArray& AnsiV_)
{
    // The field is dropped without an error, which lets one set of calls serve tables with
    // different columns. The database is asked only here and for an empty type, so fields added
    // with a type and without Verify need no lookup.
    if (Verify && !fLumDB->FieldExists(N, fTableName))
        return;
    QString T = T_.toLower();
    QString T2 = T2_.toLower();
    if (is(T, "string"))
        T = QStringLiteral("varchar");
    if (is(T2, "string"))
        T2 = QStringLiteral("varchar");
    QString V = V_;
    if (FTrimValues && (is(T, "varchar") || is(T, "text")))
        V = TrimBlanks(V);
    // names and types run in parallel. When no column matches, T stays empty and valuePiece treats
    // the field as one of unknown type.
    if (T.isEmpty()) {
        QStringList names;
        QStringList types;
        fLumDB->TableInfo(fTableName, names, types);
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].compare(N, Qt::CaseInsensitive) == 0) {
                T = types[i];
                break;
            }
        }
        // The meaning "add_time" matters to Statement, which leaves such a field out of an UPDATE
        // unless its value is "@".
        if (N.compare(QLatin1String("add_time"), Qt::CaseInsensitive) == 0)
            T2 = QStringLiteral("add_time");
        else if (N.compare(QLatin1String("modyf_time"), Qt::CaseInsensitive) == 0)
            T2 = QStringLiteral("modyf_time");
    }
    if (const qsizetype open = T2.indexOf(u'('); open >= 0)
        T2 = TrimBlanks(T2.left(open));
    QString lengthText;
    if (const qsizetype open = T.indexOf(u'('); open >= 0) {
        // For "varchar(50)" the size is 11 and the bracket is at 7, so two characters from
        // position 8 give "50". The qMax covers a type that ends at its bracket: a negative count
        // would make mid() take the whole rest.
        lengthText = T.mid(open + 1, qMax<qsizetype>(0, T.size() - open - 2));
        T = TrimBlanks(T.left(open));
    }
    // Both words have lost their parentheses by now, so a missing meaning becomes the bare type,
    // for example "int" for "int(11)".
    if (T2.isEmpty())
        T2 = T;

    const QString name = N.toLower();
    TLumInsertRowItem* item = nullptr;
    // Names are unique in the list: adding a field again overwrites it in place, so its position,
    // and with it fAddIDIndex, stays right.
    for (auto& i : fLista)
        if (i.fName == name)
            item = &i;

    // This has to follow the cutting of the length, so that "int(11)" gets its zero as well.
    if (V.isEmpty() && (is(T, "int") || is(T, "double")))
        V = QStringLiteral("0");
    QByteArray AnsiV = AnsiV_;
    // Lets a blob be given as plain text: its UTF-8 bytes are what ExecuteS writes. Bytes passed
    // by the caller take precedence.
    if (AnsiV.isEmpty() && !V.isEmpty())
        AnsiV = V.toUtf8();

    TLumInsertRowItem fresh;
    TLumInsertRowItem& target = item ? *item : fresh;
    target.fName = name;
    target.fType = T;
    target.fmType = T2;
    bool ok = false;
    // A text that is not one whole number, such as the "10,2" of "decimal(10,2)", fails here and
    // gives -1.
    const int length = lengthText.toInt(&ok);
    target.fLength = ok ? length : -1;
    // Values are never cut to a length here: a value too long for its column is the
    // engine's error to report, not text to lose without a word.
    target.fValue = V;
    target.fAnsiValue = AnsiV;
    // A field once filled by AddBlobFile and now added again must take its content from the bytes,
    // not from the old file.
    target.fFileName.clear();
    if (!item) {
        fLista.push_back(std::move(fresh));
        // A field with the key's name means the caller gives the key himself; Statement then asks
        // no sequence or identity for one. The index stays valid because items are only appended,
        // or all removed by Clear.
        if (name == fTablePrimaryKey)
            fAddIDIndex = Count() - 1;
    }
}

void TLumInsertUpdateRow::Add(const QString& N, const QString& T, const QString& V, bool Verify, const QByteArray& AnsiV)
{
    // The empty meaning makes Add use the type word for both.
    Add(N, T, QString(), V, Verify, AnsiV);
}

void TLumInsertUpdateRow::AddS(const QString& N, const QString& T, const QString& V) { Add(N, T, T, V, false); }

void TLumInsertUpdateRow::AddX(const QString& N, const QString& T, const QString& T2, const QString& V)
{
    Add(N, T, T2, V, false);
}

void TLumInsertUpdateRow::AddI(const QString& N, const QString& T, const QString& T2, int V, bool Verify)
{
    QString s = QString::number(V);
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    Add(N, T, T2, s, Verify);
}

void TLumInsertUpdateRow::AddL(const QString& N, const QString& T, int V) { AddI(N, T, T, V, false); }

void TLumInsertUpdateRow::AddD(const QString& N, const QString& T, const QString& T2, double V, bool Verify)
{
    QString s = FloatToStr(V);
    // A decimal comma becomes a point, "1,5" to "1.5", and blanks that group digits go, so the
    // text no longer depends on regional settings.
    s.replace(u',', u'.');
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    Add(N, T, T2, s, Verify);
}

void TLumInsertUpdateRow::AddF(const QString& N, const QString& T, double V) { AddD(N, T, T, V, false); }

void TLumInsertUpdateRow::AddStandardFields(int IDU)
{
    // Read once, so that add_time and modyf_time of a new row are equal.
    const QString now = DateTimeToStr(QDateTime::currentDateTime());
    const QString user = QString::number(IDU);
    // The empty type makes Add look the column up, since the time may be stored as a date, a
    // timestamp or a number.
    Add(QStringLiteral("add_time"), QString(), QString(), now, true);
    Add(QStringLiteral("add_id_user"), QStringLiteral("int"), QStringLiteral("int"), user, true);
    Add(QStringLiteral("modyf_time"), QString(), QString(), now, true);
    Add(QStringLiteral("modyf_id_user"), QStringLiteral("int"), QStringLiteral("int"), user, true);
}

void TLumInsertUpdateRow::AddBlobFile(const QString& N, const QString& FileName, const QString& T)
{
    // Add comes first because it clears the file name; the loop then sets it on the stored item.
    Add(N, T, T, QString(), false);
    for (auto& i : fLista)
        if (i.fName == N.toLower())
            i.fFileName = FileName;
}

void TLumInsertUpdateRow::Clear()
{
    fLista.clear();
    // Must be reset together with the list: Statement uses any index of 0 or more to read the
    // key's value from it.
    fAddIDIndex = -1;
}

TLumRowStatement TLumInsertUpdateRow::Statement(const QString& ID, const QString& protocol)
{
    TLumRowStatement out;
    if (fLista.empty())
        return out;
    const TEngine engine = LumSql::EngineOf(protocol);
    const QString id = ID.isEmpty() ? QStringLiteral("0") : ID;
    const QString table = LumSchema::Name(engine, fTableName);
    const QString key = LumSchema::Name(engine, fTablePrimaryKey);
    const bool mssql = is(protocol, "mssql");

    // Only these texts, and an empty ID, mean a new row. Another negative text such as "-5" is an
    // UPDATE here, whereas Execute turns every number up to 0 into "0" first.
    if (id == QLatin1String("0") || id == QLatin1String("-1")) {
        out.kind = TLumRowStatement::Insert;
        out.newKey = fAddIDIndex < 0;
        QString columns;
        QString values;
        QVariantList params;
        // The key column goes first, to match the key expression that opens the values below. SQL
        // Server draws an identity value by itself and must not have the column named.
        if (out.newKey && !mssql)
            columns += key + u',';
        for (const auto& item : fLista)
            columns += LumSchema::Name(engine, item.fName) + u',';
        columns.chop(1);
        // For "orders#code" Firebird and Oracle use the sequence orders_id_seq whatever the key is
        // called, while PostgreSQL uses orders_code_seq. The "null" for other engines, such as
        // MySQL and SQLite, makes an auto-numbered key draw its next value.
        if (out.newKey) {
            if (is(protocol, "firebird"))
                values += QStringLiteral("(gen_id(") + LumSchema::Name(engine, fTableName + QStringLiteral("_id_seq")) +
                          QStringLiteral(",1)),");
            else if (is(protocol, "oracle"))
                values += u'(' + fTableName + QStringLiteral("_id_seq.nextval),");
            else if (is(protocol, "postgresql"))
                // The sequence a SERIAL key column makes for itself. nextval reads its text as
                // a name, so a table name that needs quotes needs them there as well.
                values += QStringLiteral("(select nextval('") +
                          LumSql::AddSlashes(engine, LumSchema::Name(engine, fTableName + u'_' + fTablePrimaryKey +
                                                                                 QStringLiteral("_seq"))) +
                          QStringLiteral("')),");
            else if (!mssql)
                values += QStringLiteral("null,");
        }
        // Runs over the list in the same order as the column loop above; columns and values match
        // by position alone.
        for (auto& item : fLista) {
            const Piece p = valuePiece(item, protocol, true);
            values += p.sql + u',';
            params += p.params;
        }
        values.chop(1);
        out.sql = {QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns + QStringLiteral(") values (") +
                       values + u')',
                   params};
        out.identityInsert = !out.newKey && mssql;
        // ExecuteS needs this key to find the new row again when it writes the blobs.
        if (!out.newKey)
            out.rowKey = keyValue(fLista[static_cast<size_t>(fAddIDIndex)].fValue);
    } else {
        out.kind = TLumRowStatement::Update;
        out.rowKey = keyValue(id);
        QString sets;
        QVariantList params;
        int assignments = 0;
        for (auto& item : fLista) {
            if ((is(item.fmType, "add_time") || is(item.fmType, "add_iduser")) && item.fValue != QLatin1String("@"))
                continue;
            const Piece p = valuePiece(item, protocol, false);
            if (p.none)
                continue;
            sets += LumSchema::Name(engine, item.fName) + u'=' + p.sql + u',';
            params += p.params;
            ++assignments;
        }
        sets.chop(1);
        // With an empty SET list the SQL would not be valid, so none is made. rowKey is already
        // set, and ExecuteS can still write blobs with it.
        if (assignments == 0) {
            out.kind = TLumRowStatement::Nothing;
        } else {
            QString where = QStringLiteral(" WHERE ") + key + u'=';
            // A whole number stands in the text (the change event reads the key from it);
            // anything else is compared as a bound value, never read as SQL.
            if (out.rowKey.metaType().id() == QMetaType::LongLong) {
                where += QString::number(out.rowKey.toLongLong());
            } else {
                where += u'?';
                // The key's "?" is the last in the statement, so its value must follow those of
                // the SET list.
                params << out.rowKey;
            }
            out.sql = {QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets + where, params};
        }
    }
    out.shown = LumSql::RenderForLog(engine, out.sql.text, out.sql.params);
    return out;
}

qint64 TLumInsertUpdateRow::Execute(qint64 ID) { return ExecuteS(ID <= 0 ? QStringLiteral("0") : QString::number(ID)); }

qint64 TLumInsertUpdateRow::ExecuteS(const QString& ID)
{
    if (fLista.empty())
        return -1;
    const TLumRowStatement st = Statement(ID, fLumDB->Protocol());
    // Stored before the run, so Query() shows the statement even when it fails.
    fQuery = st.shown;
    const TEngine engine = fLumDB->Engine();
    const QString table = LumSchema::Name(engine, fTableName);

    bool hasBlobs = false;
    for (const auto& item : fLista)
        hasBlobs |= isBlobType(item.fType);
    // The row and its blobs land together or not at all.
    if (hasBlobs)
        fLumDB->BeginTransaction();
    try {
        qint64 result = 0;
        QVariant rowKey = st.rowKey;
        if (st.kind == TLumRowStatement::Insert) {
            // SQL Server accepts a given value for an identity column only while this is ON, and
            // only for one table of a session at a time. Hence it is switched OFF after success
            // and failure alike.
            if (st.identityInsert)
                fLumDB->ExecSQLInline(QStringLiteral("SET IDENTITY_INSERT ") + table + QStringLiteral(" ON"));
            try {
                result = fLumDB->ExecSQL(st.sql.text, st.sql.params, fTablePrimaryKey);
            } catch (...) {
                if (st.identityInsert) {
                    // A second error while switching OFF is swallowed, so the caller sees the one
                    // that made the INSERT fail.
                    try {
                        fLumDB->ExecSQLInline(QStringLiteral("SET IDENTITY_INSERT ") + table + QStringLiteral(" OFF"));
                    } catch (const Exception&) {
                    }
                }
                throw;
            }
            if (st.identityInsert)
                fLumDB->ExecSQLInline(QStringLiteral("SET IDENTITY_INSERT ") + table + QStringLiteral(" OFF"));
            // The key drawn by the engine is known only now; the blob pass needs it for its WHERE.
            if (st.newKey)
                rowKey = result;
        } else {
            if (st.kind == TLumRowStatement::Update)
                fLumDB->ExecSQL(st.sql.text, st.sql.params, fTablePrimaryKey);
            qint64 n = 0;
            // An UPDATE returns the key it was given, not a count of rows: "15" gives 15 and "A7"
            // gives 0.
            result = TryStrToInt64(ID, n) ? n : 0;
        }
        if (result > 0) {
            const QString where = LumSchema::Name(engine, fTablePrimaryKey) + QStringLiteral("=?");
            for (const auto& item : fLista) {
                if (!isBlobType(item.fType))
                    continue;
                // A blob has one source: when a file name is set, the bytes are passed empty. Each
                // blob field is its own write, with the row's key bound to the "?" of the
                // condition.
                fLumDB->UpdateBlobSQL(fTableName, item.fName, where, item.fFileName,
                                      item.fFileName.isEmpty() ? item.fAnsiValue : QByteArray(), item.fType,
                                      item.fmType, false, {rowKey});
            }
        }
        // Only after the last blob, so an error in any of them still undoes the row itself.
        if (hasBlobs)
            fLumDB->Commit();
        return result;
    } catch (...) {
        if (hasBlobs) {
            // A failing rollback is swallowed so that the rethrow below passes on the original
            // error.
            try {
                fLumDB->Rollback();
            } catch (const Exception&) {
            }
        }
        throw;
    }
}
