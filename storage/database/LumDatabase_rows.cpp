/*
 * Tests, writes, deletes and copies single rows, quoting names for the engine and leaving the
 * running of statements to GetTable, GetValue and ExecSQL of the same class. Column values to be
 * written are first gathered in a TLumInsertUpdateRow and reach the database when it is executed.
 * A copy reads the source row, gathers its columns, checks its dates and only then writes, so a
 * refused row leaves the target table untouched.
 */
#include "storage/database/LumDatabase.h"

#include "storage/BlankText.h"
#include "storage/database/LumInsertUpdateRow.h"
#include "storage/database/LumSchemaText.h"

using namespace LumSql;
using LumSchema::Name;

namespace {

// Takes plain digits 0 to 9 only, so a sign, a blank or "id=5" is refused. Digits beyond the range
// of qint64, such as 9223372036854775808, fail in the conversion.
bool isWholeNumber(const QString& s, qint64& value)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    value = s.toLongLong(&ok);
    return ok;
}

// Raises EConvertError when one of the date columns of row ID holds a year the day count
// cannot hold (outside 1 to 9999).
void refuseDatesOutsideDayCounts(TLumDatabase& db, const QString& Table, qint64 ID, const QStringList& Columns)
{
    // Servers keep years the drivers read as no date (year 0, 10000) or as another one
    // (a year before Christ as the same year after): their year is asked of the engine
    // itself. SQLite's dates are the texts the builder parses; the other engines keep
    // only the years 1 to 9999.
    if (Columns.isEmpty() || (db.Engine() != TEngine::MySQL && db.Engine() != TEngine::PostgreSQL))
        return;
    QStringList outside;
    // A null date makes the comparison null, which falls to ELSE 0, so empty dates pass.
    for (const QString& c : Columns)
        outside << QStringLiteral("CASE WHEN EXTRACT(YEAR FROM ") + Name(db.Engine(), c) +
                       QStringLiteral(") NOT BETWEEN 1 AND 9999 THEN 1 ELSE 0 END");
    auto t = db.GetTable(QStringLiteral("SELECT ") + outside.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                          Name(db.Engine(), Table) + QStringLiteral(" WHERE id=?"),
                      1, 0, {ID});
    if (!t || t->Eof())
        return;
    for (quint32 i = 0; i < t->ColCount(); ++i) {
        // The result has one column per entry of Columns in the same order, so index i leads back
        // to the name.
        if (t->GetFields(i) == QLatin1String("1"))
            throw EConvertError(QStringLiteral("Wiersza nie skopiowano: kolumna %1 ma datę spoza lat 1–9999.")
                                    .arg(Columns.at(static_cast<int>(i))));
    }
}

}  // namespace

std::unique_ptr<TLumInsertUpdateRow> TLumDatabase::InsertUpdateRow(const QString& TableName)
{
    return std::make_unique<TLumInsertUpdateRow>(this, TableName);
}

qint64 TLumDatabase::SetValue(const QString& Tab, const QString& N1, const QString& W1, const QString& N2,
                              const QString& W2)
{
    qint64 key = 0;
    // The id of a row whose N2 equals W2 becomes the key of the write. No such row, or an id that
    // is no number, gives key 0.
    const QString found = GetValue(QStringLiteral("SELECT id FROM ") + Name(FEngine, Tab) + QStringLiteral(" WHERE ") +
                                       Name(FEngine, N2) + QStringLiteral("=?"),
                                   QStringLiteral("0"), 0, {W2});
    if (!TryStrToInt64(found, key))
        key = 0;
    TLumInsertUpdateRow row(this, Tab);
    row.Add(N1, QStringLiteral("varchar"), W1, false);
    row.Add(N2, QStringLiteral("varchar"), W2, false);
    return row.ExecuteS(QString::number(key));
}

bool TLumDatabase::RowExists(const QString& Table, const QString& Where, const QVariantList& Params)
{
    if (!hasConnection())
        return false;
    // Where goes into the text as it stands, with Params filling its placeholders. An empty Where
    // asks whether the table has any row.
    QString sql = QStringLiteral("SELECT id FROM ") + Name(FEngine, Table);
    if (!Where.isEmpty())
        sql += QStringLiteral(" WHERE ") + Where;
    auto t = GetTable(sql, 1, 0, Params);
    return t && t->RowCount() > 0;
}

bool TLumDatabase::DeleteRow(const QString& fTableName, const QString& ID, const QVariantList& Params)
{
    const QString table = Name(FEngine, fTableName);
    qint64 key = 0;
    // ID is either a key or a condition: "12" deletes WHERE id=12 and leaves Params unused, while
    // "name=?" becomes the condition itself and takes Params.
    if (isWholeNumber(ID, key))
        ExecSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE id=") + QString::number(key));
    else
        ExecSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + ID, Params);
    return true;
}

qint64 TLumDatabase::DuplicateRow(const QString& fTableName, qint64 ID)
{
    return CopyRow(fTableName, ID, fTableName, QString(), false);
}

qint64 TLumDatabase::CopyRow(const QString& fTableName, qint64 ID, const QString& fDescTable, const QString& fCols,
                             bool fPomin)
{
    // A result of 0 means nothing was copied: a table is missing or, further down, the source row
    // is.
    if (!TableExists(fTableName) || !TableExists(fDescTable))
        return 0;
    QStringList names;
    QStringList types;
    TableInfo(fTableName, names, types);
    QStringList only;
    // " Name; City" gives "name" and "city", to match the lowercased column names below. An empty
    // list lets every column through.
    for (const QString& c : fCols.toLower().split(u';', Qt::SkipEmptyParts))
        only << TrimBlanks(c);

    auto t = GetTable(QStringLiteral("SELECT * FROM ") + Name(FEngine, fTableName) + QStringLiteral(" WHERE id=?"), 1,
                      0, {ID});
    if (!t || t->RowCount() == 0 || t->Eof())
        return 0;
    TLumInsertUpdateRow row(this, fDescTable);
    // A copy is the row as stored, blanks at the ends included.
    row.setTrimValues(false);
    QStringList dateColumns;
    // Starting at 1 leaves out the first column, so the id has to stand first in the source table;
    // the new row must not carry the old key.
    for (quint32 i = 1; i < t->ColCount(); ++i) {
        const QString name = t->GetColumnName(static_cast<int>(i)).toLower();
        const int at = names.indexOf(name);
        if (at < 0)
            continue;
        if (!only.isEmpty() && !only.contains(name))
            continue;
        QString type = types[at];
        if (type == QLatin1String("varchar(-1)"))
            type = QStringLiteral("blob");
        // A stamp column of the copy holds the source's moment, not the moment of copying.
        if (type.startsWith(QLatin1String("timestamp"), Qt::CaseInsensitive))
            type = QStringLiteral("datetime");
        // This test comes after the renaming above, so timestamp columns, by now "datetime", have
        // their years checked too.
        if (type.startsWith(QLatin1String("date"), Qt::CaseInsensitive))
            dateColumns << name;
        row.Add(name, type, type, t->GetFields(i), fPomin, t->GetAnsiFields(i));
    }
    t.reset();
    refuseDatesOutsideDayCounts(*this, fTableName, ID, dateColumns);
    return row.Execute(0);
}
