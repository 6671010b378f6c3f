/*
 * Runs SQL on the connection, hands back keys, tables or single values, and keeps the
 * transactions. Changing statements pass through ExecSQL, which classifies, rewrites, runs, logs
 * and announces them; queries pass through GetUniTable, which adds limits and repeats reads after
 * a lost connection. Failures surface as EDatabaseError, and statements that may have changed data
 * clear the query cache. Transactions nest by a count: the outermost pair reaches the engine,
 * while an inner rollback condemns the whole.
 */
#include "storage/database/LumDatabase.h"

#include "storage/BlankText.h"
#include "storage/LumFMUtils.h"
#include "storage/database/LumResultSet.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include "storage/database/LumSqlCipherDriver.h"

#include <sqlite3.h>

using namespace LumSql;

namespace {

QString errorText(const QSqlError& e)
{
    // The database's own words come first, since lost connections are recognised from this text;
    // Qt's text serves when the database gave none.
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return TrimBlanks(t);
}

void execQuery(QSqlQuery& q, const QString& text, const QVariantList& params)
{
    // Has to be set before the query runs to take effect. Rows can then be read once, from first
    // to last, which is how the readers below go through them.
    q.setForwardOnly(true);
    bool ok;
    // Without values the text goes to the driver directly, with no prepare step. With values they
    // are bound by position, so their order must follow the placeholders. After a failed prepare
    // nothing is executed and lastError still tells why.
    if (params.isEmpty()) {
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        if (ok) {
            for (const QVariant& p : params)
                q.addBindValue(BindableValue(p));
            ok = q.exec();
        }
    }
    if (!ok)
        throw EDatabaseError(errorText(q.lastError()));
}

int elapsedSince(qint64 start)
{
    // A longer span is cut to INT32_MAX, as the plain cast could turn it negative.
    return static_cast<int>(qMin<qint64>(TLumFMUtils::GetTickCount() - start, INT32_MAX));
}

// The words GetUniTable and GetTableInline hand over to the executing methods, returning no table.
// A word in neither this list nor the reading one, such as CREATE, runs there as a query, is not
// repeated after a lost connection, and clears the query cache.
bool isChangingWord(const QString& w)
{
    return w == QLatin1String("insert") || w == QLatin1String("update") || w == QLatin1String("delete") ||
           w == QLatin1String("alter") || w == QLatin1String("drop");
}

// Statements that only read: safe to run again after a lost connection, and they leave
// the query cache as it is.
bool isReadingWord(const QString& w)
{
    return w == QLatin1String("select") || w == QLatin1String("show") || w == QLatin1String("describe") ||
           w == QLatin1String("pragma") || w == QLatin1String("explain");
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& q)
{
    if (!q.result())
        return nullptr;
    const QVariant h = q.result()->handle();
    // The handle's type depends on the driver. Checking the name first keeps the cast below from
    // reading another driver's handle as an SQLite statement; nullptr sends the caller to its
    // other sources of column types.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

// Bytes a statement's bound values take on the wire, with room for the packet's own
// header and the values' length prefixes.
qint64 boundSize(const QVariantList& params)
{
    // A 1000-byte array and one number count as 1024 + 1009 + 9 = 2042. Strings are measured in
    // UTF-8, where one character can take several bytes.
    qint64 size = 1024;
    for (const QVariant& p : params) {
        switch (p.metaType().id()) {
        case QMetaType::QByteArray:
            size += p.toByteArray().size() + 9;
            break;
        case QMetaType::QString:
            size += p.toString().toUtf8().size() + 9;
            break;
        default:
            size += 9;
            break;
        }
    }
    return size;
}

}  // namespace

// ---- running ----

void TLumDatabase::checkPacketLimit(const TSqlText& stmt) const
{
    // The server cuts the connection on a larger packet and the value would be lost with
    // an unclear message; refused here it leaves the connection and the data as they are.
    if (FEngine != TEngine::MySQL || fMySQL_MAX_ALLOWED_PACKET <= 0 || stmt.params.isEmpty())
        return;
    // Only bound values are measured, not the text of the statement. A size equal to the limit
    // still passes, and an unknown limit of 0 or less skips the check.
    const qint64 size = boundSize(stmt.params);
    if (size > fMySQL_MAX_ALLOWED_PACKET)
        throw EDatabaseError(QStringLiteral("The values of the statement take %1 bytes, more than the server accepts in "
                                            "one statement (max_allowed_packet = %2 bytes): nothing was written")
                                 .arg(size)
                                 .arg(fMySQL_MAX_ALLOWED_PACKET));
}

// The core of ExecSQL: it runs one statement and fetches the new row's key when asked, giving 0
// when there is none. Holding the connection, logging and clearing caches are left to the caller.
qint64 TLumDatabase::runStatement(const TSqlText& stmt, bool wantKey, const QString& keyColumn, bool keyInTable)
{
    ensureOpen();
    QSqlQuery q(FConn);
    TInsertKeyForm form;
    form.text = stmt.text;
    if (wantKey)
        form = InsertKeyForm(FEngine, stmt.text, keyColumn, keyInTable);
    // Comes before anything is sent, so a value that is too large is refused with the connection
    // intact.
    checkPacketLimit(stmt);
    execQuery(q, form.text, stmt.params);
    FLastRowsAffected = q.numRowsAffected();
    if (!wantKey)
        return 0;
    switch (form.kind) {
    case TInsertKeyForm::FromDriver: {
        if (sqlite3* h = sqliteHandle()) {
            // An INSERT that added nothing leaves the old row id behind: it is not this key.
            return sqlite3_changes(h) > 0 ? sqlite3_last_insert_rowid(h) : 0;
        }
        bool ok = false;
        const qint64 key = q.lastInsertId().toLongLong(&ok);
        return ok ? key : 0;
    }
    case TInsertKeyForm::ReturningRow: {
        qint64 key = 0;
        // Firebird answers RETURNING as one output row that its driver hands out again on
        // every fetch: read once. PostgreSQL lists a row per inserted row; the last counts.
        const bool oneRow = FEngine == TEngine::Firebird;
        // Each row overwrites the key: an INSERT that returns 7, 8 and 9 gives 9. A row without a
        // readable number sets it back to 0.
        while (q.next()) {
            const QSqlRecord rec = q.record();
            int at = rec.indexOf(keyColumn);
            if (at < 0)
                for (int i = 0; i < rec.count(); ++i)
                    if (rec.fieldName(i).compare(keyColumn, Qt::CaseInsensitive) == 0)
                        at = i;
            bool ok = false;
            const qint64 v = at < 0 ? 0 : q.value(at).toLongLong(&ok);
            key = ok ? v : 0;
            if (oneRow)
                break;
        }
        return key;
    }
    case TInsertKeyForm::SecondResult: {
        // The INSERT itself yields no rows and the key comes in the result after it. If the driver
        // already stands on a result with rows, stepping on would pass the key.
        if (!q.isSelect())
            q.nextResult();
        bool ok = false;
        const qint64 key = q.next() ? q.value(0).toLongLong(&ok) : 0;
        return ok ? key : 0;
    }
    case TInsertKeyForm::None:
        break;
    }
    return 0;
}

std::shared_ptr<TLumResultSet> TLumDatabase::RunQueryRows(const QString& SQL, const QVariantList& Params)
{
    // All rows are copied into memory, so the result outlives both the query object and the hold
    // on the connection. Names, kinds and the values in each row share one column index.
    TLumBusyHold<TLumDatabase> hold(*this, SQL);
    ensureOpen();
    auto rows = std::make_shared<TLumResultSet>();
    rows->ansiBlobs = FEngine == TEngine::MSSQL;
    QSqlQuery q(FConn);
    execQuery(q, SQL, Params);
    // Noted before the early return, so a CREATE sent this way also drops the known structure. A
    // statement without a result set gives back no names and no rows.
    noteStatement(SQL);
    if (!q.isSelect())
        return rows;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    sqlite3_stmt* st = sqliteStatement(q);
    for (int i = 0; i < n; ++i) {
        rows->names.append(ResultColumnName(FEngine, rec.fieldName(i)));
        TLumFieldKind kind = TLumFieldKind::Other;
        if (st) {
            // SQLite gives a declared type only for a column taken straight from a table. An
            // expression such as count(*) has none and stays Other until the values are looked at.
            const char* declared = sqlite3_column_decltype(st, i);
            if (declared)
                kind = LumFields::KindFromDeclaredType(QString::fromUtf8(declared));
        } else if (cipherDriver()) {
            const QString declared = TLumSqlCipherDriver::DeclaredType(q.result(), i);
            if (!declared.isEmpty())
                kind = LumFields::KindFromDeclaredType(declared);
        } else {
            kind = LumFields::KindFromMetaType(rec.field(i).metaType().id());
        }
        rows->kinds.push_back(kind);
    }
    while (q.next()) {
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row[static_cast<size_t>(i)] = q.value(i);
        rows->rows.push_back(std::move(row));
    }
    // Expressions have no declared type: their values tell.
    for (int i = 0; i < n; ++i) {
        if (rows->kinds[static_cast<size_t>(i)] != TLumFieldKind::Other)
            continue;
        // The first value that shows a kind decides for the column; if none does, it stays Other.
        // Integer is widened to Int64 because a later row may be larger: 5 first, then 5000000000,
        // which does not fit 32 bits.
        for (const auto& row : rows->rows) {
            const TLumFieldKind k = LumFields::KindFromValue(row[static_cast<size_t>(i)]);
            if (k != TLumFieldKind::Other) {
                rows->kinds[static_cast<size_t>(i)] = k == TLumFieldKind::Integer ? TLumFieldKind::Int64 : k;
                break;
            }
        }
    }
    return rows;
}

bool TLumDatabase::TestZConnection(const QString& message)
{
    // Logs the failure in either case, naming the statement in FLastQuery. The answer only says
    // whether the message means a lost connection; opening it again is up to the caller, who knows
    // whether a transaction is open.
    Log(QStringLiteral("***ERROR: ") + FLastQuery + QStringLiteral(" [") + message + QStringLiteral("]"), 0);
    if (!IsLostConnection(message))
        return false;
    Log(QStringLiteral("**** Lost Connection *** - ") + message.toLower(), 0);
    return true;
}

// ---- statements ----

qint64 TLumDatabase::ExecSQL(const QString& SQL, const QVariantList& Params, const QString& KeyColumn)
{
    const QString text = TrimBlanks(SQL);
    const QString lowered = text.toLower();
    const TStatementKind kind = ClassifyStatement(text);
    // Relies on the order of the op constants: the kinds that name a table must stay between
    // opUpdate and opDropTable. Other statements leave fLastTable as it was.
    if (kind.code >= opUpdate && kind.code <= opDropTable)
        fLastTable = kind.table;
    // Without a connection nothing runs and 0 comes back, with no exception.
    if (!hasConnection())
        return 0;

    TSqlText stmt{text, Params};
    bool ownTransaction = false;
    if (kind.code == opAlterTable) {
        const TAlterRewrite alter = RewriteAlter(FEngine, text, fLastTable, serverMajorVersion());
        if (!alter.refusal.isEmpty()) {
            Log(QStringLiteral("***ERROR: ") + logText(text, Params) + QStringLiteral(" [") + alter.refusal +
                    QStringLiteral("]"),
                0);
            throw EDatabaseError(alter.refusal);
        }
        // The preparatory statements go through ExecSQL themselves and may change fLastTable, so
        // the name is kept here and put back after them, on failure too.
        const QString table = fLastTable;
        if (!alter.before.isEmpty()) {
            // The preparatory statements and the ALTER share one transaction, so that a failure in
            // a later one can undo the earlier ones. If the caller already has one open, this only
            // adds a level to it.
            BeginTransaction();
            ownTransaction = true;
            try {
                for (const TSqlText& before : alter.before)
                    ExecSQL(before.text, before.params, KeyColumn);
            } catch (const EDatabaseError&) {
                fLastTable = table;
                rollbackQuietly();
                throw;
            }
        }
        fLastTable = table;
        stmt = alter.statement;
        // The caller's values are used only when the rewritten statement brings none of its own.
        if (stmt.params.isEmpty())
            stmt.params = Params;
    }
    // The rewrite can leave no final statement when the preparatory ones did all the work; their
    // transaction must still be closed.
    if (stmt.text.isEmpty()) {
        if (ownTransaction)
            Commit();
        return 0;
    }

    // Firebird reports the key of a row only when asked by name, which fails on a table
    // without that column: asked where the structure cache knows the table has it.
    bool keyInTable = false;
    if (FEngine == TEngine::Firebird && kind.code == opInsert && !fLastTable.isEmpty()) {
        // If the structure cannot be read, the INSERT still runs, only without asking for the key
        // by name.
        try {
            keyInTable = FieldExists(KeyColumn, fLastTable);
        } catch (const EDatabaseError&) {
        }
    }
    const QString shown = logText(stmt.text, stmt.params);
    FLastQuery = shown;
    qint64 result = 0;
    const qint64 start = TLumFMUtils::GetTickCount();
    // Called twice: here before the change with result 0, and with false after it has succeeded,
    // then carrying the key of an INSERT.
    Trigger(lowered, kind.code, fLastTable, result, QStringLiteral("id"), true);
    QString failure;
    {
        TLumBusyHold<TLumDatabase> hold(*this, stmt.text);
        try {
            result = runStatement(stmt, kind.code == opInsert, KeyColumn, keyInTable);
        } catch (const EDatabaseError& e) {
            // Kept as text so that the hold ends before the error is logged, the transaction
            // rolled back or the connection opened again.
            failure = e.Message();
        }
        fLastQueryTime = elapsedSince(start);
        if (failure.isNull()) {
            fQueriesCache.Clear();
            noteStatement(text);
            // Only an INSERT replaces fLastInsertID, so GetLastInsertRowID still gives that key
            // after a later UPDATE. Other statements return 0.
            if (kind.code == opInsert)
                fLastInsertID = result;
            else
                result = 0;
            // The success line is written while the statement still holds the connection.
            Log(shown, fLastQueryTime);
        }
    }
    if (failure.isNull()) {
        // The change is announced once it holds: after the commit of its own transaction.
        if (ownTransaction)
            Commit();
        Trigger(lowered, kind.code, fLastTable, result, QStringLiteral("id"), false);
        return result;
    }
    Log(QStringLiteral("***ERROR: ") + shown + QStringLiteral(" [") + failure + QStringLiteral("]"), fLastQueryTime);
    // Done before the connection test, so that an open transaction found there is the caller's and
    // not the one begun here.
    if (ownTransaction)
        rollbackQuietly();
    // A changing statement is never run twice: an INSERT could land twice, and inside a
    // transaction the repeat would run outside it. A lost server connection is opened
    // again for the next statement.
    if (TestZConnection(failure) && !InTransaction())
        reconnectServer();
    throw EDatabaseError(failure);
}

// The short way for internal statements: no classifying, no rewriting, no Trigger and no key, so
// the result is 0. Errors reach the caller without being logged here.
qint64 TLumDatabase::ExecSQLInline(const QString& SQL, const QVariantList& Params)
{
    const QString text = TrimBlanks(SQL);
    if (!hasConnection())
        return 0;
    const qint64 start = TLumFMUtils::GetTickCount();
    {
        TLumBusyHold<TLumDatabase> hold(*this, text);
        ensureOpen();
        QSqlQuery q(FConn);
        // Reset first, so a statement that fails does not leave the count of the one before it.
        FLastRowsAffected = -1;
        execQuery(q, text, Params);
        FLastRowsAffected = q.numRowsAffected();
        noteStatement(text);
        fLastQueryTime = elapsedSince(start);
    }
    fQueriesCache.Clear();
    Log(logText(text, Params), fLastQueryTime);
    return 0;
}

// The common path of the reading methods. It returns nullptr after a changing statement, which it
// passes to ExecSQL without limits, and a table with empty SQL when there is no connection, so
// callers have to test the pointer.
std::unique_ptr<TLumTable> TLumDatabase::GetUniTable(const QString& SQL, int LimitA, int LimitB, bool lCache,
                                                     const QVariantList& Params)
{
    if (!hasConnection())
        return std::make_unique<TLumTable>(this, QString());
    const QString text = TrimBlanks(SQL);
    const QString first = FirstWord(text);
    if (isChangingWord(first)) {
        ExecSQL(text, Params);
        return nullptr;
    }
    const TQueryRewrite rw = RewriteQuery(FEngine, text, LimitA, LimitB, fCDB->DBName());
    QVariantList params = Params;
    // The values added by the rewrite follow the caller's, so its placeholders must stand after
    // theirs in the text.
    params += rw.query.params;
    const QString shown = logText(rw.query.text, params);
    FLastQuery = shown;
    const bool reading = isReadingWord(first);
    const qint64 start = TLumFMUtils::GetTickCount();
    std::unique_ptr<TLumTable> table;
    for (int attempt = 0;; ++attempt) {
        try {
            table = std::make_unique<TLumTable>(this, rw.query.text, lCache, params);
            break;
        } catch (const EDatabaseError& e) {
            Log(QStringLiteral("***ERROR: ") + shown + QStringLiteral(" [") + e.Message() + QStringLiteral("]"),
                elapsedSince(start));
            const bool lost = TestZConnection(e.Message());
            if (lost && !InTransaction())
                reconnectServer();
            // Attempts count from 0, so a read runs at most kMaxReadRetries + 1 times. Inside a
            // transaction it is not repeated, since a new connection would not have the
            // transaction's earlier work.
            if (lost && reading && !InTransaction() && attempt < kMaxReadRetries)
                continue;
            throw;
        }
    }
    // Rows that the rewritten text does not skip itself are passed over here, after the query has
    // run.
    if (rw.skipRows > 0 && !table->Eof())
        table->SkipLeadingRows(rw.skipRows);
    // A first word outside the reading list may have written something, so cached results can no
    // longer be relied on.
    if (!reading)
        fQueriesCache.Clear();
    // A table served from the cache ran nothing, so it is neither logged nor timed.
    if (!table->FromCache()) {
        fLastQueryTime = elapsedSince(start);
        Log(shown, fLastQueryTime);
    }
    return table;
}

std::unique_ptr<TLumTable> TLumDatabase::GetTable(const QString& SQL, int LimitA, int LimitB, const QVariantList& Params)
{
    return GetUniTable(SQL, LimitA, LimitB, false, Params);
}

std::unique_ptr<TLumTable> TLumDatabase::GetAll(const QString& SQL, const QVariantList& Params)
{
    return GetUniTable(SQL, 0, 0, false, Params);
}

std::unique_ptr<TLumTable> TLumDatabase::GetRow(const QString& SQL, const QVariantList& Params)
{
    auto t = GetUniTable(SQL, 1, 0, false, Params);
    // The limit of 1 leaves none or one row; nullptr stands for none, so the caller need not look
    // at RowCount.
    if (!t || t->RowCount() != 1)
        return nullptr;
    return t;
}

// Runs the text as given: no limits, no repeat after a lost connection, and errors are not logged
// here.
std::unique_ptr<TLumTable> TLumDatabase::GetTableInline(const QString& SQL)
{
    const QString text = TrimBlanks(SQL);
    if (isChangingWord(FirstWord(text))) {
        ExecSQLInline(text);
        return nullptr;
    }
    if (!hasConnection())
        return std::make_unique<TLumTable>(this, QString());
    const qint64 start = TLumFMUtils::GetTickCount();
    auto table = std::make_unique<TLumTable>(this, text);
    fLastQueryTime = elapsedSince(start);
    if (!isReadingWord(FirstWord(text)))
        fQueriesCache.Clear();
    Log(logText(text, {}), fLastQueryTime);
    return table;
}

// ---- values ----

QString TLumDatabase::GetValue(const QString& SQL, const QString& Def, int NrField, const QVariantList& Params)
{
    auto t = GetTable(SQL, 1, 0, Params);
    // Def stands for a missing row, not for a null field. SELECT max(id) on an empty table still
    // yields one row, so the field's own text comes back. NrField counts from 0.
    if (!t || t->RowCount() == 0 || t->Eof())
        return Def;
    return t->GetFields(static_cast<quint32>(NrField));
}

QByteArray TLumDatabase::GetAnsiValue(const QString& SQL, const QByteArray& Def, int NrField, const QVariantList& Params)
{
    auto t = GetTable(SQL, 1, 0, Params);
    if (!t || t->RowCount() == 0 || t->Eof())
        return Def;
    return t->GetAnsiFields(static_cast<quint32>(NrField));
}

QString TLumDatabase::GetValueS(const QString& SQL, const QString& Def, const QVariantList& Params)
{
    return GetValue(SQL, Def, 0, Params);
}

int TLumDatabase::GetValueI(const QString& SQL, int Def, const QVariantList& Params)
{
    auto t = GetTable(SQL, 1, 0, Params);
    if (!t || t->RowCount() == 0 || t->Eof())
        return Def;
    // Def also covers a value that is no whole number, such as "12.5".
    return StrToIntDef(t->GetFields(0), Def);
}

double TLumDatabase::GetValueC(const QString& SQL, double Def, const QVariantList& Params)
{
    auto t = GetTable(SQL, 1, 0, Params);
    if (!t || t->RowCount() == 0 || t->Eof())
        return Def;
    double v = 0;
    if (!TryStrToFloat(t->GetFields(0), v) || !std::isfinite(v))
        return Def;
    // Rounds to four decimals: 2.34567 becomes 23456.7, then 23457, then 2.3457. Text that is no
    // number, infinity and NaN were turned into Def above.
    return std::round(v * 10000.0) / 10000.0;
}

int TLumDatabase::CountSQL(const QString& SQL, const QVariantList& Params) { return GetValueI(SQL, 0, Params); }

std::optional<QMap<QString, QString>> TLumDatabase::GetValuesDict(const QString& SQL, const QVariantList& Params)
{
    auto t = GetTable(SQL, 1, 0, Params);
    if (!t || t->RowCount() == 0 || t->Eof())
        return std::nullopt;
    QMap<QString, QString> out;
    // Two columns of the same name leave one entry, the later one's. The map is sorted by name, so
    // the column order is lost.
    for (quint32 i = 0; i < t->ColCount(); ++i)
        out.insert(t->GetColumnName(static_cast<int>(i)), t->GetFields(i));
    return out;
}

qint64 TLumDatabase::GetLastInsertRowID() const { return hasConnection() ? fLastInsertID : 0; }

// ---- transactions ----

bool TLumDatabase::platformInTransaction() const
{
    // SQLite is asked directly, as it can end a transaction by itself after some errors;
    // autocommit is off while one is open. Engines without such a handle rely on the flag kept by
    // the three methods below.
    if (sqlite3* h = sqliteHandle())
        return sqlite3_get_autocommit(h) == 0;
    if (const auto* cipher = cipherDriver())
        return cipher->InTransaction();
    return FPlatformTransaction;
}

void TLumDatabase::platformBegin()
{
    if (FEngine == TEngine::SQLite) {
        // IMMEDIATE takes the write lock at once: two connections that read first and
        // write later would otherwise dead-lock and one would fail without waiting.
        QSqlQuery q(FConn);
        execQuery(q, QStringLiteral("BEGIN IMMEDIATE"), {});
        return;
    }
    ensureOpen();
    if (!FConn.transaction())
        throw EDatabaseError(errorText(FConn.lastError()));
    FPlatformTransaction = true;
}

void TLumDatabase::platformCommit()
{
    if (FEngine == TEngine::SQLite) {
        QSqlQuery q(FConn);
        execQuery(q, QStringLiteral("COMMIT"), {});
        return;
    }
    // On failure the flag stays up; Commit then calls platformRollback, which takes it down.
    const bool ok = FConn.commit();
    if (!ok)
        throw EDatabaseError(errorText(FConn.lastError()));
    FPlatformTransaction = false;
}

void TLumDatabase::platformRollback()
{
    if (FEngine == TEngine::SQLite) {
        // SQLite reports an error for ROLLBACK with no transaction open, so it is asked first.
        if (platformInTransaction()) {
            QSqlQuery q(FConn);
            execQuery(q, QStringLiteral("ROLLBACK"), {});
        }
        return;
    }
    const bool ok = FConn.rollback();
    // Lowered before the error is thrown, so a failed rollback does not leave later statements
    // believing the transaction is still open.
    FPlatformTransaction = false;
    if (!ok)
        throw EDatabaseError(errorText(FConn.lastError()));
}

void TLumDatabase::rollbackQuietly()
{
    try {
        Rollback();
    } catch (const EDatabaseError&) {
        // The error that made us roll back is the one to report; a connection that cannot
        // even roll back has ended the transaction on the server.
    }
}

int TLumDatabase::serverMajorVersion()
{
    if (!FServerMajorVersion) {
        const QString query = ServerVersionQuery(FEngine);
        int major = 0;
        if (!query.isEmpty()) {
            try {
                major = MajorVersion(GetValueS(query, QString()));
            } catch (const EDatabaseError&) {
                // Unknown: the rewrite then takes the form of the older servers, which a newer
                // one refuses as a whole.
            }
        }
        // An unknown version is remembered as 0 too, so a query that failed is not sent again
        // before each ALTER.
        FServerMajorVersion = major;
    }
    return *FServerMajorVersion;
}

bool TLumDatabase::InTransaction() const { return hasConnection() && platformInTransaction(); }

void TLumDatabase::BeginTransaction()
{
    if (!hasConnection())
        return;
    // Raised before the engine is asked, so nested calls count even though only the first begins a
    // transaction. If the begin fails, the count is lowered again below.
    ++fTransactionCount;
    if (platformInTransaction())
        return;
    FRollbackOnly = false;
    const qint64 start = TLumFMUtils::GetTickCount();
    QString failure;
    {
        TLumBusyHold<TLumDatabase> hold(*this, QString());
        try {
            platformBegin();
        } catch (const EDatabaseError& e) {
            failure = e.Message();
        }
        fLastQueryTime = elapsedSince(start);
    }
    if (!failure.isNull()) {
        --fTransactionCount;
        Log(QStringLiteral("***ERROR: StartTransaction [") + failure + QStringLiteral("]"), fLastQueryTime);
        if (TestZConnection(failure))
            reconnectServer();
        throw EDatabaseError(failure);
    }
    Log(QStringLiteral("START TRANSACTION"), fLastQueryTime);
    Trigger(QStringLiteral("begintransaction"), opBeginTransaction, QString(), 0, QStringLiteral("id"), false);
}

void TLumDatabase::Commit()
{
    if (!hasConnection())
        return;
    // With two begins, the first Commit lowers the count from 2 to 1 and returns; the second
    // reaches 0 and commits.
    if (--fTransactionCount > 0)
        return;
    // A Commit without its begin would leave -1 and upset the next pair, so the count is set back
    // to 0.
    fTransactionCount = 0;
    if (!platformInTransaction()) {
        FRollbackOnly = false;
        return;
    }
    if (FRollbackOnly) {
        // The count is already 0, so Rollback takes its outermost path and really undoes the work.
        // The exception tells the caller that this Commit kept nothing.
        Rollback();
        throw EDatabaseError(QStringLiteral("The transaction was rolled back: a part of it was rolled back before"));
    }
    const qint64 start = TLumFMUtils::GetTickCount();
    QString failure;
    {
        TLumBusyHold<TLumDatabase> hold(*this, QString());
        try {
            platformCommit();
        } catch (const EDatabaseError& e) {
            failure = e.Message();
            // A commit that failed leaves nothing half open: what the transaction did is undone.
            try {
                platformRollback();
            } catch (const EDatabaseError&) {
            }
            // Firebird's driver lets go of a transaction whose commit failed without ending
            // it, and the engine would keep its locks for as long as the connection lives:
            // a new connection ends it.
            if (FEngine == TEngine::Firebird) {
                // Read before the connection is replaced, as the old session's number is needed to
                // end it. Deleting its row from MON$ATTACHMENTS makes Firebird close that session;
                // if this fails it is only logged, because the failed commit is the error to
                // report.
                const qint64 old = FSessionId.load();
                FConn.close();
                FPlatformTransaction = false;
                try {
                    ensureOpen();
                    if (old > 0) {
                        QSqlQuery q(FConn);
                        if (!q.exec(
                                QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(old)))
                            Log(QStringLiteral("***ERROR: ") + errorText(q.lastError()), 0);
                    }
                } catch (const EDatabaseError&) {
                    // The next statement opens it or reports why not.
                }
            }
        }
        fLastQueryTime = elapsedSince(start);
    }
    if (!failure.isNull()) {
        // The log must not show a commit that did not happen: what it undid is lost work.
        Log(QStringLiteral("***ERROR: COMMIT [") + failure + QStringLiteral("]"), fLastQueryTime);
        // Cached results may hold rows read inside the transaction that has just been undone.
        fQueriesCache.Clear();
        throw EDatabaseError(failure);
    }
    Log(QStringLiteral("COMMIT"), fLastQueryTime);
    Trigger(QStringLiteral("commit"), opCommit, QString(), 0, QStringLiteral("id"), false);
}

void TLumDatabase::Rollback()
{
    if (!hasConnection())
        return;
    if (fTransactionCount > 1) {
        // Inner: the work is undone when the outermost pair ends, all of it.
        --fTransactionCount;
        // After begin, begin and Rollback the count is 1 and the mark is set. The outer Commit
        // then rolls back and throws, so half of the work cannot be kept by mistake.
        FRollbackOnly = true;
        return;
    }
    // Count and mark are cleared before the engine is asked, so even a rollback that throws leaves
    // them ready for a new transaction. Such an error goes to the caller, and neither the log line
    // nor the Trigger follows.
    fTransactionCount = 0;
    FRollbackOnly = false;
    if (!platformInTransaction())
        return;
    const qint64 start = TLumFMUtils::GetTickCount();
    {
        TLumBusyHold<TLumDatabase> hold(*this, QString());
        platformRollback();
        fLastQueryTime = elapsedSince(start);
    }
    Log(QStringLiteral("ROLLBACK"), fLastQueryTime);
    Trigger(QStringLiteral("rollback"), opRollback, QString(), 0, QStringLiteral("id"), false);
}
