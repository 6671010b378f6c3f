/*
 * Decides what kind a column holds and turns its values into texts and bytes. A kind comes from a
 * declared type name, a driver's type id or a value, the last by way of its type id. ValueText
 * picks the format by the value's own type and consults the kind only for byte arrays, while
 * ValueBytes falls back on ValueText for values that aren't bytes.
 */
#include "storage/database/LumResultSet.h"

#include "platform/CodePages.h"
#include "platform/FixedFormats.h"
#include "storage/BlankText.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTime>

namespace LumFields {

TLumFieldKind KindFromDeclaredType(const QString& declared)
{
    QString t = TrimBlanks(declared).toLower();
    const qsizetype paren = t.indexOf(u'(');
    // Length and precision are cut off: "DECIMAL (10,2)" becomes "decimal ", which needs the
    // second trim to match the table.
    if (paren >= 0)
        t = TrimBlanks(t.left(paren));
    // Other means that the declaration named no type; a name that is merely unlisted ends as
    // String.
    if (t.isEmpty())
        return TLumFieldKind::Other;
    static const struct {
        const char* name;
        TLumFieldKind kind;
    } table[] = {
        {"int", TLumFieldKind::Integer},        {"integer", TLumFieldKind::Integer},
        {"mediumint", TLumFieldKind::Integer},  {"int4", TLumFieldKind::Integer},
        {"smallint", TLumFieldKind::SmallInt},  {"tinyint", TLumFieldKind::SmallInt},
        {"int2", TLumFieldKind::SmallInt},      {"bigint", TLumFieldKind::Int64},
        {"int8", TLumFieldKind::Int64},         {"unsigned big int", TLumFieldKind::Int64},
        {"real", TLumFieldKind::Float},         {"double", TLumFieldKind::Float},
        {"double precision", TLumFieldKind::Float}, {"float", TLumFieldKind::Float},
        {"money", TLumFieldKind::Currency},     {"currency", TLumFieldKind::Currency},
        {"numeric", TLumFieldKind::Bcd},        {"decimal", TLumFieldKind::Bcd},
        {"boolean", TLumFieldKind::Boolean},    {"bool", TLumFieldKind::Boolean},
        {"blob", TLumFieldKind::Blob},          {"longblob", TLumFieldKind::Blob},
        {"mediumblob", TLumFieldKind::Blob},    {"tinyblob", TLumFieldKind::Blob},
        {"bytea", TLumFieldKind::Blob},         {"binary", TLumFieldKind::Blob},
        {"varbinary", TLumFieldKind::Blob},     {"image", TLumFieldKind::Blob},
        {"text", TLumFieldKind::WideMemo},      {"longtext", TLumFieldKind::WideMemo},
        {"mediumtext", TLumFieldKind::WideMemo}, {"tinytext", TLumFieldKind::WideMemo},
        {"clob", TLumFieldKind::WideMemo},      {"ntext", TLumFieldKind::WideMemo},
        {"memo", TLumFieldKind::WideMemo},      {"date", TLumFieldKind::Date},
        {"time", TLumFieldKind::Time},          {"datetime", TLumFieldKind::DateTime},
        {"timestamp", TLumFieldKind::DateTime},
    };
    for (const auto& e : table)
        if (t == QLatin1String(e.name))
            return e.kind;
    // "VARCHAR(30)" arrives here as "varchar", which the table doesn't list, since only whole
    // names match.
    return TLumFieldKind::String;
}

TLumFieldKind KindFromMetaType(int id)
{
    switch (id) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TLumFieldKind::SmallInt;
    case QMetaType::Int:
        return TLumFieldKind::Integer;
    case QMetaType::UInt:
        return TLumFieldKind::Word;
    // The width of long depends on the platform, so it is filed under the widest whole-number
    // kind.
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TLumFieldKind::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
        return TLumFieldKind::Float;
    case QMetaType::Bool:
        return TLumFieldKind::Boolean;
    case QMetaType::QByteArray:
        return TLumFieldKind::Blob;
    case QMetaType::QDate:
        return TLumFieldKind::Date;
    case QMetaType::QTime:
        return TLumFieldKind::Time;
    case QMetaType::QDateTime:
        return TLumFieldKind::DateTime;
    case QMetaType::QString:
        return TLumFieldKind::String;
    default:
        return TLumFieldKind::Other;
    }
}

TLumFieldKind KindFromValue(const QVariant& value)
{
    // A null variant can still carry a type; it is reported as Other all the same.
    if (!value.isValid() || value.isNull())
        return TLumFieldKind::Other;
    return KindFromMetaType(value.metaType().id());
}

bool IsBlobFamily(TLumFieldKind kind)
{
    return kind == TLumFieldKind::Blob || kind == TLumFieldKind::Memo || kind == TLumFieldKind::WideMemo;
}

bool IsBinaryOrMemo(TLumFieldKind kind) { return kind == TLumFieldKind::Blob || kind == TLumFieldKind::Memo; }

// Int64, Bcd and Boolean aren't listed, so their NULLs don't count as zero. ValueText doesn't ask
// this function and gives an empty text for a NULL of any kind; a reader that wants "0" has to
// check here itself.
bool EmptyReadsAsZero(TLumFieldKind kind)
{
    switch (kind) {
    case TLumFieldKind::SmallInt:
    case TLumFieldKind::Integer:
    case TLumFieldKind::Word:
    case TLumFieldKind::Float:
    case TLumFieldKind::Currency:
        return true;
    default:
        return false;
    }
}

QString ValueText(const QVariant& value, TLumFieldKind kind, bool ansiBlobs)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // The value's type may differ from the column's kind: a whole number in a Float column is
    // written by toString, not by FloatToStr.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // IsBinaryOrMemo leaves out WideMemo, so bytes in such a column are read as UTF-8 even
        // with ansiBlobs set.
        if (ansiBlobs && IsBinaryOrMemo(kind))
            return FromAnsi(bytes);
        // Invalid sequences become U+FFFD; NUL bytes stay characters.
        return QString::fromUtf8(bytes);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble());
    // QVariant's own toString would give "true" and "false" in lower case.
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return DateToStr(value.toDate());
    case QMetaType::QTime:
        return TimeToStr(value.toTime());
    case QMetaType::QDateTime:
        return DateTimeToStr(value.toDateTime());
    default:
        return value.toString();
    }
}

QByteArray ValueBytes(const QVariant& value)
{
    // NULL and an empty blob both come out as an empty array.
    if (!value.isValid() || value.isNull())
        return QByteArray();
    if (value.metaType().id() == QMetaType::QByteArray)
        return value.toByteArray();
    // Byte arrays have returned above, so the kind and the flag passed here have no effect. A
    // Boolean true gives the four bytes of "True".
    return ValueText(value, TLumFieldKind::String, false).toUtf8();
}

// Texts of ANSI columns are in the program's ANSI code page (a setting, 1250 by default);
// a character the code page lacks is written as "?", as stored texts of this kind hold.
QByteArray ToAnsi(const QString& text) { return UnicodeToAnsiCP(text, CP_ACP); }

QString FromAnsi(const QByteArray& bytes) { return AnsiToUnicodeCP(bytes, CP_ACP); }

qint64 ToInt32OrZero(const QString& text)
{
    bool ok = false;
    // Parsed as 64 bits first so that the range check sees the real number: "2147483648" parses
    // but exceeds INT32_MAX and gives 0. An empty text or one like "12a" fails the parse and gives
    // 0 too, so the result doesn't tell a failure from a real zero.
    const qint64 v = TrimBlanks(text).toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return v;
}

}  // namespace LumFields
