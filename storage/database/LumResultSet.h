#pragma once
// The rows of a query, fetched whole when it ran (so counts are exact and moving back
// needs no round trip), with each column's kind and the texts every reader shares.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// What a column holds, as far as reading it as text depends on it.
enum class TLumFieldKind {
    String,
    SmallInt,
    Integer,
    Word,
    Int64,
    Float,
    Currency,
    Bcd,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,      // bytes
    Memo,      // long 8-bit text, read as bytes
    WideMemo,  // long Unicode text, read as text
    Other,
};

struct TLumResultSet {
    QStringList names;                     // as the engine spells them
    std::vector<TLumFieldKind> kinds;      // same positions
    std::vector<std::vector<QVariant>> rows;
    bool ansiBlobs = false;                // blobs hold text in the ANSI code page (SQL Server)
};

namespace LumFields {

// A column's kind from the type it was declared with (SQLite keeps the declared text).
TLumFieldKind KindFromDeclaredType(const QString& declared);
// From the type a QtSql driver reports for a column.
TLumFieldKind KindFromMetaType(int metaTypeId);
// From the values themselves, for columns without a declared type (expressions).
TLumFieldKind KindFromValue(const QVariant& value);

bool IsBlobFamily(TLumFieldKind kind);          // blob, memo, wide memo
bool IsBinaryOrMemo(TLumFieldKind kind);        // read as bytes and decoded
bool EmptyReadsAsZero(TLumFieldKind kind);      // NULL numbers of these kinds read "0"

// The field's own text: NULL is empty; numbers, dates and Booleans in the fixed formats.
QString ValueText(const QVariant& value, TLumFieldKind kind, bool ansiBlobs);
// The field's raw bytes: blob contents as stored, texts as UTF-8.
QByteArray ValueBytes(const QVariant& value);

// The program's ANSI code page (Windows-1250) both ways.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

// A whole number of 32 bits, or 0.
qint64 ToInt32OrZero(const QString& text);

}  // namespace LumFields
