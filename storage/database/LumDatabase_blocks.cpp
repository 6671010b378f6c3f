// Queries read a block at a time: the statement runs forward-only, so the driver hands
// rows over as they are asked for instead of the layer copying the whole answer first.

#include "storage/database/LumBlockReader.h"
#include "storage/database/LumDatabase.h"

#include "storage/BlankText.h"
#include "storage/LumFMUtils.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <dlfcn.h>
#include <sqlite3.h>

using namespace LumSql;

namespace {

QString queryError(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return TrimBlanks(e.databaseText().isEmpty() ? e.text() : e.databaseText());
}

sqlite3_stmt* sqliteStatementOf(const QSqlQuery& q)
{
    if (!q.result())
        return nullptr;
    const QVariant h = q.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// PostgreSQL's driver names no table for a forward-only result (asking the catalogue there
// would end the pending rows), so the table of each column is read from the result itself
// through the client library the driver already loaded, and named on a connection of its own.
using PQftableFunction = unsigned int (*)(const void* result, int column);

PQftableFunction pqFtable()
{
    static const PQftableFunction fn = [] {
        void* lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<PQftableFunction>(dlsym(lib, "PQftable")) : nullptr;
    }();
    return fn;
}

QList<unsigned int> postgresTableOids(const QSqlQuery& q, int columns)
{
    QList<unsigned int> oids;
    const PQftableFunction fn = pqFtable();
    if (!fn || !q.result())
        return oids;
    const QVariant h = q.result()->handle();
    // The driver registers the handle under the client library's struct name.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return oids;
    const void* result = *static_cast<const void* const*>(h.constData());
    if (!result)
        return oids;
    for (int i = 0; i < columns; ++i)
        oids << fn(result, i);
    return oids;
}

}  // namespace

std::unique_ptr<TLumBlockReader> TLumDatabase::OpenBlockReader(const QString& SQL, bool Direct)
{
    const QString text = TrimBlanks(SQL);
    if (!hasConnection())
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych."));
    TSqlText stmt{text, {}};
    if (!Direct)
        stmt = RewriteQuery(FEngine, text, 0, 0, fCDB->DBName()).query;
    const QString shown = logText(stmt.text, stmt.params);
    FLastQuery = shown;
    const qint64 start = TLumFMUtils::GetTickCount();
    std::unique_ptr<QSqlQuery> q;
    {
        TLumBusyHold<TLumDatabase> hold(*this, stmt.text);
        ensureOpen();
        q = std::make_unique<QSqlQuery>(FConn);
        q->setForwardOnly(true);
        bool ok;
        if (stmt.params.isEmpty()) {
            ok = q->exec(stmt.text);
        } else {
            ok = q->prepare(stmt.text);
            for (const QVariant& p : stmt.params)
                q->addBindValue(BindableValue(p));
            ok = ok && q->exec();
        }
        fLastQueryTime = static_cast<int>(qMin<qint64>(TLumFMUtils::GetTickCount() - start, INT32_MAX));
        if (!ok) {
            const QString failure = queryError(*q);
            hold.Release();
            Log(QStringLiteral("***ERROR: ") + shown + QStringLiteral(" [") + failure + QStringLiteral("]"),
                fLastQueryTime);
            // The next statement finds the connection again; this one is not repeated, as a
            // query the user typed may change data after all.
            if (TestZConnection(failure) && !InTransaction())
                reconnectServer();
            throw EDatabaseError(failure);
        }
        noteStatement(stmt.text);
    }
    Log(shown, fLastQueryTime);
    const bool select = q->isSelect();
    if (!select)
        fQueriesCache.Clear();
    const bool declared = sqliteStatementOf(*q) != nullptr;
    const QList<unsigned int> oids =
        select && FEngine == TEngine::PostgreSQL ? postgresTableOids(*q, q->record().count()) : QList<unsigned int>();
    std::unique_ptr<TLumBlockReader> reader(new TLumBlockReader(this, std::move(q), declared));
    if (!select)
        reader->Close();
    QStringList oidTexts;
    for (unsigned int oid : oids)
        if (oid != 0 && !oidTexts.contains(QString::number(oid)))
            oidTexts << QString::number(oid);
    if (!oidTexts.isEmpty()) {
        try {
            auto other = CloneDB(false);
            QMap<QString, QString> names;
            auto rows = other->GetTable(QStringLiteral("SELECT oid, relname FROM pg_class WHERE oid IN (") +
                                        oidTexts.join(u',') + u')');
            while (rows && !rows->Eof()) {
                names.insert(rows->GetFields(0), rows->GetFields(1));
                rows->Next();
            }
            for (int i = 0; i < oids.size() && i < reader->FTables.size(); ++i)
                reader->FTables[i] = names.value(QString::number(oids[i]));
        } catch (const EDatabaseError&) {
            // Without the names the result only shows; it is not offered for editing.
        }
    }
    return reader;
}

TLumBlockReader::TLumBlockReader(TLumDatabase* DB, std::unique_ptr<QSqlQuery> Query, bool SqliteDeclared)
    : FDB(DB), FQuery(std::move(Query))
{
    FSelect = FQuery->isSelect();
    FAtEnd = !FSelect;
    FAnsiBlobs = DB->Engine() == TEngine::MSSQL;
    if (!FSelect)
        return;
    const QSqlRecord rec = FQuery->record();
    sqlite3_stmt* st = SqliteDeclared ? sqliteStatementOf(*FQuery) : nullptr;
    for (int i = 0; i < rec.count(); ++i) {
        FNames << ResultColumnName(DB->Engine(), rec.fieldName(i));
        FTables << rec.field(i).tableName();
        TLumFieldKind kind = TLumFieldKind::Other;
        if (st) {
            if (const char* decl = sqlite3_column_decltype(st, i))
                kind = LumFields::KindFromDeclaredType(QString::fromUtf8(decl));
        } else {
            kind = LumFields::KindFromMetaType(rec.field(i).metaType().id());
        }
        FKinds.push_back(kind);
    }
}

TLumBlockReader::~TLumBlockReader() { Close(); }

void TLumBlockReader::Close()
{
    FAtEnd = true;
    if (FQuery) {
        FQuery->finish();
        FQuery.reset();
    }
}

QList<QStringList> TLumBlockReader::ReadBlock(int Count)
{
    QList<QStringList> rows;
    if (FAtEnd || !FQuery || Count <= 0)
        return rows;
    rows.reserve(Count);
    const int n = ColCount();
    TLumBusyHold<TLumDatabase> hold(*FDB, FQuery->lastQuery());
    while (rows.size() < Count) {
        if (!FQuery->next()) {
            const bool failed = FQuery->lastError().isValid();
            const QString failure = failed ? queryError(*FQuery) : QString();
            Close();
            if (failed)
                throw EDatabaseError(failure);
            break;
        }
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = FQuery->value(i);
            TLumFieldKind& kind = FKinds[static_cast<size_t>(i)];
            // Expressions have no declared type: their first value that tells decides.
            if (kind == TLumFieldKind::Other) {
                const TLumFieldKind k = LumFields::KindFromValue(v);
                if (k != TLumFieldKind::Other)
                    kind = k == TLumFieldKind::Integer ? TLumFieldKind::Int64 : k;
            }
            QString text = LumFields::ValueText(v, kind, FAnsiBlobs);
            // As the whole-result cursor reads them: an empty small number is 0.
            if (text.isEmpty() && LumFields::EmptyReadsAsZero(kind))
                text = QStringLiteral("0");
            row << text;
        }
        rows << row;
        ++FRowsRead;
    }
    return rows;
}
