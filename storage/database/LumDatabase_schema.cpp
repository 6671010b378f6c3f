/*
 * Keeps the list of tables and the cache of their columns, answers questions about them, and
 * changes the structure itself. Both stores are filled on first use and dropped when noteStatement
 * sees a CREATE, DROP or ALTER, so the next question reads the database again. Engine-specific
 * text comes from LumSchema and mostly runs through ExecSQL. Writing a blob also lives here,
 * wrapped in its own transaction.
 */
#include "storage/database/LumDatabase.h"

#include "platform/AsciiText.h"
#include "storage/BlankText.h"
#include "storage/database/LumSchemaText.h"
#include "storage/database/LumTablesInfoCache.h"

#include <QFile>

using namespace LumSql;
using LumSchema::Name;

// ---- caches ----

void TLumDatabase::noteStatement(const QString& text)
{
    // Only the first word counts, so CREATE INDEX drops the lists as well, at the cost of one more
    // read. It has to be called after the statement has run: dropped earlier, the lists could be
    // filled again with the old structure.
    const QString w = FirstWord(text);
    if (w == QLatin1String("create") || w == QLatin1String("drop") || w == QLatin1String("alter"))
        dropStructure();
}

void TLumDatabase::dropStructure()
{
    fListaTabel.clear();
    // The flag tells a list not read yet from a database without tables; an empty list alone could
    // mean either.
    FTableListRead = false;
    fTablesCache->Clear();
}

bool TLumDatabase::ClearBuffers()
{
    dropStructure();
    fQueriesCache.Clear();
    return true;
}

void TLumDatabase::fillTableList()
{
    fListaTabel.clear();
    FTableListRead = false;
    if (!hasConnection())
        return;
    TLumBusyHold<TLumDatabase> hold(*this, QString());
    fListaTabel = FConn.tables(QSql::Tables);
    // Raised only after the read, so a call without a connection leaves an empty list that the
    // next question tries to fill again.
    FTableListRead = true;
}

TLumTableInfoCache& TLumDatabase::tableEntry(const QString& T)
{
    // The entry belongs to the cache, so use the reference at once and do not keep it across a
    // statement that may clear the cache.
    if (TLumTableInfoCache* e = fTablesCache->FindTable(T))
        return *e;
    return *fTablesCache->AddTable(T);
}

// ---- table names ----

bool TLumDatabase::TableExists(const QString& TableName)
{
    if (!FTableListRead)
        fillTableList();
    const QString name = AsciiLowerCase(TableName);
    for (const QString& t : fListaTabel)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList& TLumDatabase::Tables(QStringList& L)
{
    if (!FTableListRead)
        fillTableList();
    L = fListaTabel;
    return L;
}

// Puts a semicolon after each name, the last included: "a;b;". No tables give an empty string.
QString TLumDatabase::Tables()
{
    QStringList l;
    Tables(l);
    QString out;
    for (const QString& t : l)
        out += t + u';';
    return out;
}

// ---- creating and changing tables ----

bool TLumDatabase::CreateTable(const QString& lTableName, const QString& fTableBody, bool Temporary)
{
    const LumSchema::TCreateTable ct =
        LumSchema::CreateTableText(FEngine, lTableName, fTableBody, Temporary, fCDB->MySQLTableType(),
                                   fCDB->MySQLCodeChars());
    // The statements in after follow the table they belong to, one by one. The first that fails
    // throws and the rest are not run.
    ExecSQL(ct.create);
    for (const QString& s : ct.after)
        ExecSQL(s);
    ClearBuffers();
    return true;
}

bool TLumDatabase::AlterTable(const QString& lTableName, const QString& fTableBody)
{
    // Only adds missing columns: existing ones keep their type, and those absent from the body
    // stay. With id and name in the table, a body defining name and city adds just city.
    const QString table = LumSchema::SplitTableName(lTableName).table;
    if (!TableExists(table))
        return CreateTable(lTableName, fTableBody, false);
    QStringList have;
    Fields(have, table);
    bool added = false;
    for (const LumSchema::TFieldDef& def : LumSchema::ParseFieldDefinitions(fTableBody)) {
        if (have.contains(def.name, Qt::CaseInsensitive))
            continue;
        ExecSQL(LumSchema::AddColumnText(FEngine, table, def));
        // Noting the new name here keeps a column defined twice in the body from being added
        // twice.
        have << def.name;
        added = true;
    }
    if (added)
        ClearBuffers();
    return true;
}

bool TLumDatabase::CreateTrigger(const QString& Table, const QString& Name, const QString& Query)
{
    // False means either that there is no trigger text for this engine or that the database
    // refused it; other kinds of exception pass through.
    const QString text = LumSchema::TriggerText(FEngine, Table, Name, Query);
    if (text.isEmpty())
        return false;
    try {
        ExecSQL(text);
    } catch (const EDatabaseError&) {
        return false;
    }
    return true;
}

qint64 TLumDatabase::SetCounterTable(const QString& fTableName, qint64 Value)
{
    qint64 value = Value;
    // A negative Value asks for the next free key: a largest id of 41 gives 42. An empty table has
    // a null maximum, which is no number, so the counter becomes 1.
    if (value < 0) {
        qint64 largest = 0;
        if (!TryStrToInt64(GetValue(QStringLiteral("SELECT max(id) FROM ") + Name(FEngine, fTableName), QString()),
                           largest))
            largest = 0;
        value = largest + 1;
    }
    const TSqlText counter = LumSchema::CounterText(FEngine, fTableName, value);
    // ExecSQLInline keeps this upkeep out of fLastTable and fLastInsertID and calls no Trigger.
    if (!counter.text.isEmpty())
        ExecSQLInline(counter.text, counter.params);
    return Value;
}

bool TLumDatabase::EmptyTable(const QString& TableName, bool Empty)
{
    // A missing table counts as empty. With Empty false nothing is deleted and the method only
    // asks.
    if (!TableExists(TableName))
        return true;
    const QString table = Name(FEngine, TableName);
    if (Empty)
        ExecSQL(QStringLiteral("DELETE FROM ") + table);
    // Any column will do: tables of other programs need not have an id.
    auto t = GetTable(QStringLiteral("SELECT 1 FROM ") + table, 1, 0);
    return !t || t->RowCount() == 0;
}

bool TLumDatabase::RenameTable(const QString& OldName, const QString& NewName)
{
    // Names are compared without regard to case, so renaming "orders" to "Orders" is refused as
    // already taken.
    if (!TableExists(OldName) || TableExists(NewName))
        return false;
    ExecSQL(QStringLiteral("ALTER TABLE ") + Name(FEngine, OldName) + QStringLiteral(" RENAME TO ") +
            Name(FEngine, NewName));
    return true;
}

// ---- columns ----

void TLumDatabase::TableInfo(const QString& T, QStringList& L1, QStringList& L2, bool /*Dostosuj*/)
{
    // The two lists run in parallel: the type at an index belongs to the field at the same index,
    // which CopyRow relies on.
    const TLumTableInfoCache& e = tableEntry(T);
    L1 = e.Fields();
    L2 = e.Types();
}

QStringList& TLumDatabase::Fields(QStringList& L, const QString& fTableName)
{
    L = tableEntry(fTableName).Fields();
    return L;
}

bool TLumDatabase::FieldExists(const QString& FieldName, const QString& TableName)
{
    // Asked first, because tableEntry would otherwise add a cache entry for a table that is not
    // there.
    if (!TableExists(TableName))
        return false;
    return tableEntry(TableName).FieldExists(FieldName);
}

QString TLumDatabase::FieldType(const QString& FieldName, const QString& TableName)
{
    return tableEntry(TableName).FieldType(FieldName);
}

QString TLumDatabase::FieldTypeExt(const QString& FieldName, const QString& TableName, int& Len)
{
    QString t = FieldType(FieldName, TableName).toLower();
    Len = -1;
    const qsizetype open = t.indexOf(u'(');
    if (open < 0)
        return t;
    bool ok = false;
    // "varchar(50)" has its bracket at 7 and 11 characters, so 11 - 7 - 2 = 2 characters are read
    // and Len is 50. "decimal(10,2)" yields "10,2", no whole number, and Len stays -1.
    const int n = t.mid(open + 1, qMax<qsizetype>(0, t.size() - open - 2)).toInt(&ok);
    if (ok)
        Len = n;
    return t.left(open);
}

// ---- blobs ----

void TLumDatabase::UpdateBlobSQL(const QString& Tabela, const QString& Pole, const QString& Where,
                                 const QString& FileName, const QByteArray& Bufor, const QString& /*fType*/,
                                 const QString& /*fmType*/, bool /*fUproszczone*/, const QVariantList& WhereParams)
{
    if (!hasConnection())
        return;
    QByteArray bytes = Bufor;
    const bool fromFile = !FileName.isEmpty();
    if (fromFile) {
        // Read whole before anything is written: a missing or unreadable file leaves the
        // column as it was.
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\": %2").arg(FileName, f.errorString()));
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            throw EReadError(QStringLiteral("Cannot read file \"%1\": %2").arg(FileName, f.errorString()));
    }
    // Built before the transaction begins, so an error in building leaves none open.
    const TSqlText statement = LumSchema::BlobWriteStatement(FEngine, Tabela, Pole, Where, WhereParams, bytes);
    TLumBusyHold<TLumDatabase> hold(*this, QStringLiteral("UPDATE BLOB"));
    BeginTransaction();
    try {
        ExecSQL(statement.text, statement.params);
        Commit();
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the error of the write. Inside
        // an outer transaction this Rollback only marks the whole for undoing.
        try {
            Rollback();
        } catch (const Exception&) {
        }
        throw;
    }
}
