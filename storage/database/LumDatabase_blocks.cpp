// Queries read a block at a time: the statement runs forward-only, so the driver hands
// rows over as they are asked for instead of the layer copying the whole answer first.
// SQLite's rows are stepped straight from a statement of the engine's own: its values go
// into the blocks as the engine keeps them, without a QVariant and a UTF-16 copy per cell.

#include "storage/database/LumBlockReader.h"
#include "storage/database/LumDatabase.h"

#include "storage/BlankText.h"
#include "storage/LumFMUtils.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

using namespace LumSql;

namespace {

// Prefers the engine's own message to Qt's combined text, because the result becomes the message
// of EDatabaseError, which callers show as it stands.
QString queryError(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return TrimBlanks(e.databaseText().isEmpty() ? e.text() : e.databaseText());
}

// Chooses the SQLite storage class from the type inside the variant. `at` counts from 1, as SQLite
// numbers its parameters. Types without a case of their own, such as dates, are bound as the text
// QVariant gives for them.
void bindSqlite(sqlite3_stmt* st, int at, const QVariant& value)
{
    // Tested before the type, since a null QString or QByteArray still carries its type and would
    // otherwise be bound as an empty value instead of NULL.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(st, at);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(st, at, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, at, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT has SQLite copy the bytes during the call. `b` is gone when this block
        // ends, while the statement is stepped later, possibly long after OpenBlockReader has
        // returned.
        sqlite3_bind_blob64(st, at, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text64(st, at, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}

}  // namespace

// Prepares and starts the statement under the lock, then hands it to a reader that fetches rows on
// later calls. The reader keeps a plain pointer to this object and an open statement on its
// connection, so it must be closed or destroyed before the database object is.
std::unique_ptr<TLumBlockReader> TLumDatabase::OpenBlockReader(const QString& SQL, bool Direct, const QVariantList& Params)
{
    const QString text = TrimBlanks(SQL);
    if (!hasConnection())
        throw EDatabaseError(QStringLiteral("Brak połączenia z bazą danych."));
    TSqlText stmt{text, Params};
    if (!Direct) {
        stmt = RewriteQuery(FEngine, text, 0, 0, fCDB->DBName()).query;
        // Parameters that come back from the rewrite take the place of the caller's list; the
        // caller's are used only when the rewrite returns none.
        if (stmt.params.isEmpty())
            stmt.params = Params;
    }
    const QString shown = logText(stmt.text, stmt.params);
    FLastQuery = shown;
    // Started before the lock is taken, so the reported time includes waiting for another holder
    // and reopening a lost connection, but not the later reading of blocks.
    const qint64 start = TLumFMUtils::GetTickCount();
    std::unique_ptr<TLumBlockReader> reader;
    {
        TLumBusyHold<TLumDatabase> hold(*this, stmt.text);
        ensureOpen();
        // Stays null as long as nothing fails; the checks below ask isNull, not isEmpty.
        QString failure;
        if (sqlite3* h = sqliteHandle()) {
            const QByteArray utf8 = stmt.text.toUtf8();
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            // Compiles only the first statement and leaves `tail` at the text after it. "SELECT 1;
            // " leaves a blank tail and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is
            // refused before either has run.
            int rc = sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &st, &tail);
            if (rc != SQLITE_OK) {
                failure = QString::fromUtf8(sqlite3_errmsg(h));
            } else if (tail && !TrimBlanks(QString::fromUtf8(tail)).isEmpty()) {
                failure = QStringLiteral("Unable to execute multiple statements at a time");
            } else {
                for (int i = 0; i < stmt.params.size(); ++i)
                    bindSqlite(st, i + 1, BindableValue(stmt.params[i]));
                // The column count is known before any step, so a query is recognised without
                // running it. An INSERT with RETURNING has columns too: it goes to the reader and
                // does its work when first stepped.
                if (st && sqlite3_column_count(st) > 0) {
                    reader.reset(new TLumBlockReader(this, st));
                    // The reader now owns the statement; clearing `st` keeps the cleanup below
                    // from finalizing it a second time.
                    st = nullptr;
                } else if (st) {
                    // With no columns there is nothing to hand over, so the statement is run to
                    // its end here, and the reader made afterwards only reports the outcome.
                    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    }
                    if (rc != SQLITE_DONE)
                        failure = QString::fromUtf8(sqlite3_errmsg(h));
                    reader.reset(new TLumBlockReader(this, static_cast<sqlite3_stmt*>(nullptr)));
                    // Read while the lock is still held, because the next changing statement on
                    // this connection replaces the count.
                    reader->FRowsAffected = sqlite3_changes(h);
                } else {
                    // Only blanks or a comment: nothing ran.
                    reader.reset(new TLumBlockReader(this, static_cast<sqlite3_stmt*>(nullptr)));
                }
            }
            // Reached with a statement that gave no columns, or one refused for its tail. The
            // error text has already been copied into `failure`, so finalizing cannot disturb it.
            if (st)
                sqlite3_finalize(st);
            // A failure while stepping still creates a reader above; it is dropped here so that
            // only the exception leaves the method.
            if (!failure.isNull())
                reader.reset();
        } else {
            auto q = std::make_unique<QSqlQuery>(FConn);
            // Has to be set before the query is prepared or executed; set later, the driver may
            // already have buffered the whole result.
            q->setForwardOnly(true);
            bool ok;
            if (stmt.params.isEmpty()) {
                ok = q->exec(stmt.text);
            } else {
                // When prepare fails, the values are still added but exec is skipped, so lastError
                // keeps the reason prepare gave.
                ok = q->prepare(stmt.text);
                for (const QVariant& p : stmt.params)
                    q->addBindValue(BindableValue(p));
                ok = ok && q->exec();
            }
            if (!ok)
                failure = queryError(*q);
            else
                reader.reset(new TLumBlockReader(this, std::move(q)));
        }
        fLastQueryTime = static_cast<int>(qMin<qint64>(TLumFMUtils::GetTickCount() - start, INT32_MAX));
        if (!failure.isNull()) {
            // Let go before logging, so the log handler does not run while this statement holds
            // the lock.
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
    // A statement without rows may have changed data, which would leave cached results out of
    // date. A reader that gives rows leaves the cache as it is.
    if (!reader->IsSelect())
        fQueriesCache.Clear();
    return reader;
}

// Takes ownership of the statement, which Close finalizes. A null one stands for a statement that
// has already run: the reader is at its end at once and ReadRows answers 0.
TLumBlockReader::TLumBlockReader(TLumDatabase* DB, sqlite3_stmt* Statement) : FDB(DB), FStatement(Statement)
{
    FSelect = Statement != nullptr;
    FAtEnd = !FSelect;
    if (!FSelect)
        return;
    const int n = sqlite3_column_count(Statement);
    for (int i = 0; i < n; ++i) {
        FNames << QString::fromUtf8(sqlite3_column_name(Statement, i));
        // SQLite gives null for a column that is not taken directly from a table. In "SELECT id,
        // id + 1 FROM t" the second column gets an empty table name and, having no declared type
        // either, the kind Other until a value settles it.
        const char* table = sqlite3_column_table_name(Statement, i);
        FTables << (table ? QString::fromUtf8(table) : QString());
        const char* decl = sqlite3_column_decltype(Statement, i);
        FKinds.push_back(decl ? LumFields::KindFromDeclaredType(QString::fromUtf8(decl)) : TLumFieldKind::Other);
    }
}

TLumBlockReader::TLumBlockReader(TLumDatabase* DB, std::unique_ptr<QSqlQuery> Query)
    : FDB(DB), FQuery(std::move(Query))
{
    FSelect = FQuery->isSelect();
    FAtEnd = !FSelect;
    FAnsiBlobs = DB->Engine() == TEngine::MSSQL;
    if (!FSelect) {
        // Asked before Close, which destroys the query and the count with it.
        FRowsAffected = FQuery->numRowsAffected();
        Close();
        return;
    }
    const QSqlRecord rec = FQuery->record();
    for (int i = 0; i < rec.count(); ++i) {
        FNames << ResultColumnName(DB->Engine(), rec.fieldName(i));
        FTables << rec.field(i).tableName();
        FKinds.push_back(LumFields::KindFromMetaType(rec.field(i).metaType().id()));
    }
    if (DB->Engine() == TEngine::PostgreSQL)
        FPostgresColumns = postgresColumnSources(*FQuery, rec.count());
}

TLumBlockReader::~TLumBlockReader() { Close(); }

// Can be called repeatedly, since each handle is cleared once released. Column names, kinds and
// row counts stay readable afterwards.
void TLumBlockReader::Close()
{
    FAtEnd = true;
    if (FStatement) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
    }
    if (FQuery) {
        FQuery->finish();
        FQuery.reset();
    }
}

void TLumBlockReader::addValue(TLumRowBlock& block, int column, const QVariant& v)
{
    // A reference, so a kind settled by one row holds for the rows after it.
    TLumFieldKind& kind = FKinds[static_cast<size_t>(column)];
    // Expressions have no declared type: their first value that tells decides.
    if (kind == TLumFieldKind::Other) {
        const TLumFieldKind k = LumFields::KindFromValue(v);
        // Widened to 64 bits because the first value says nothing about how large later ones may
        // be.
        if (k != TLumFieldKind::Other)
            kind = k == TLumFieldKind::Integer ? TLumFieldKind::Int64 : k;
    }
    if (!v.isValid() || v.isNull()) {
        // As the whole-result cursor reads them: an empty small number is 0.
        block.AddNull(LumFields::EmptyReadsAsZero(kind));
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        block.AddInteger(v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        block.AddReal(v.toDouble());
        return;
    case QMetaType::QByteArray:
        if (FAnsiBlobs && LumFields::IsBinaryOrMemo(kind))
            block.AddText(LumFields::FromAnsi(v.toByteArray()).toUtf8());
        else
            block.AddBytes(v.toByteArray());
        return;
    case QMetaType::QString:
        block.AddText(v.toString().toUtf8());
        return;
    default: {
        const QString text = LumFields::ValueText(v, kind, FAnsiBlobs);
        // An empty text in a column whose empty values read as 0 is stored as such a null, so it
        // reads the same as a real NULL there.
        if (text.isEmpty() && LumFields::EmptyReadsAsZero(kind))
            block.AddNull(true);
        else
            block.AddText(text.toUtf8());
        return;
    }
    }
}

void TLumBlockReader::addSqliteValue(TLumRowBlock& block, int column)
{
    TLumFieldKind& kind = FKinds[static_cast<size_t>(column)];
    sqlite3_stmt* st = FStatement;
    const int type = sqlite3_column_type(st, column);
    // Expressions have no declared type: their first value that tells decides, as the
    // driver's values would.
    if (kind == TLumFieldKind::Other) {
        switch (type) {
        case SQLITE_INTEGER:
            kind = TLumFieldKind::Int64;
            break;
        case SQLITE_FLOAT:
            kind = TLumFieldKind::Float;
            break;
        case SQLITE_TEXT:
            kind = TLumFieldKind::String;
            break;
        case SQLITE_BLOB:
            kind = TLumFieldKind::Blob;
            break;
        // NULL settles nothing, so the next row decides. For an expression giving NULL, 2.5, 7 the
        // kind goes Other, Float, Float; the 7 is still stored as an integer, since the switch
        // below follows each value's own type.
        default:
            break;
        }
    }
    switch (type) {
    case SQLITE_INTEGER:
        block.AddInteger(sqlite3_column_int64(st, column));
        return;
    case SQLITE_FLOAT:
        block.AddReal(sqlite3_column_double(st, column));
        return;
    case SQLITE_BLOB: {
        // The pointer is valid only until the statement is stepped again or finalized. For a
        // zero-length blob it is null, with a length of 0.
        const void* data = sqlite3_column_blob(st, column);
        block.AddBytes(QByteArrayView(static_cast<const char*>(data), sqlite3_column_bytes(st, column)));
        return;
    }
    case SQLITE_NULL:
        block.AddNull(LumFields::EmptyReadsAsZero(kind));
        return;
    default: {
        // Fetched before the length is asked, so that sqlite3_column_bytes counts the UTF-8 form
        // of the text.
        const unsigned char* data = sqlite3_column_text(st, column);
        block.AddText(QByteArrayView(reinterpret_cast<const char*>(data), sqlite3_column_bytes(st, column)));
        return;
    }
    }
}

// Answers the number of rows read, fewer than Count only at the end. With 250 rows and a Count of
// 100 the calls give 100, 100, 50, then 0; with 200 rows the end is noticed only by the third
// call, which gives 0.
int TLumBlockReader::ReadRows(TLumRowBlock& Block, int Count)
{
    if (FAtEnd || Count <= 0)
        return 0;
    const int n = ColCount();
    Block.Reserve(Count);
    int read = 0;
    if (FStatement) {
        // Held for one block, not for the reader's lifetime, so other statements can use the
        // connection between two blocks.
        TLumBusyHold<TLumDatabase> hold(*FDB, QStringLiteral("block"));
        while (read < Count) {
            const int rc = sqlite3_step(FStatement);
            if (rc != SQLITE_ROW) {
                if (rc != SQLITE_DONE) {
                    // Copied before Close, which finalizes the statement through which the
                    // connection is reached here.
                    const QString failure = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(FStatement)));
                    Close();
                    throw EDatabaseError(failure);
                }
                // Kept until Close: where the columns come from can still be asked. A
                // finished statement holds no lock on the file.
                FAtEnd = true;
                break;
            }
            for (int i = 0; i < n; ++i)
                addSqliteValue(Block, i);
            Block.EndRow();
            ++read;
            ++FRowsRead;
        }
        return read;
    }
    if (!FQuery)
        return 0;
    TLumBusyHold<TLumDatabase> hold(*FDB, FQuery->lastQuery());
    while (read < Count) {
        if (!FQuery->next()) {
            // next() answers false both at the end and on an error; only lastError tells a
            // complete result from one cut short.
            if (FQuery->lastError().isValid()) {
                const QString failure = queryError(*FQuery);
                Close();
                throw EDatabaseError(failure);
            }
            FAtEnd = true;
            break;
        }
        for (int i = 0; i < n; ++i)
            addValue(Block, i, FQuery->value(i));
        Block.EndRow();
        ++read;
        ++FRowsRead;
    }
    return read;
}

// The same reading with every cell turned into text. An empty list means the end was reached, or
// that Count was 0 or less.
QList<QStringList> TLumBlockReader::ReadBlock(int Count)
{
    QList<QStringList> rows;
    TLumRowBlock block(ColCount());
    const int read = ReadRows(block, Count);
    rows.reserve(read);
    for (int r = 0; r < read; ++r) {
        QStringList row;
        row.reserve(ColCount());
        for (int c = 0; c < ColCount(); ++c)
            row << block.Cell(r, c).Text();
        rows << row;
    }
    return rows;
}
