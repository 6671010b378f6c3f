// Where the columns of a result come from. A result may be edited only where its first
// column is the whole primary key of the one table its cells come from: a column merely
// named "id" (an alias, a column of a view or of another table) may name another row.
// Each engine tells the origin its own way; the primary key comes from its catalogue.
// The client libraries are reached through the driver that already loaded them, so
// nothing here needs a library the program would not load anyway.

#include "storage/database/LumBlockReader.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumSqlCipherDriver.h"

#include "storage/BlankText.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlResult>
#include <dlfcn.h>
#include <ibase.h>
#include <mariadb/mysql.h>
#include <sqlite3.h>

using namespace LumSql;

namespace {

// The lookup succeeds only for a library already in the process: RTLD_NOLOAD makes dlopen return
// null instead of loading it, and the callers take a null pointer as "cannot tell". The handle is
// not closed, so the library stays mapped and the pointers the callers keep in static variables
// stay valid.
void* clientFunction(const char* library, const char* name)
{
    void* lib = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return lib ? dlsym(lib, name) : nullptr;
}

const QString kNoLibrary = QStringLiteral("biblioteka klienta bazy danych nie podaje pochodzenia kolumn");
const QString kNoCatalogue = QStringLiteral("nie udało się odczytać klucza głównego tabeli z katalogu bazy danych");

// These are SQLite's built-in names for the row id. They match in any letter case, so "ROWID"
// counts too.
bool isRowIdName(const QString& name)
{
    return name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Starts afresh on each call, checks that there is an open result to ask about, then hands over to
// the resolver of the engine. A resolver fills FOrigins by column index, or sets FOriginsUnknown
// and returns false.
bool TLumBlockReader::ResolveOrigins()
{
    // One empty record per column has to exist before a resolver runs, because the resolvers index
    // FOrigins without a bounds check.
    FOrigins.assign(static_cast<size_t>(ColCount()), TLumColumnOrigin{});
    FOriginsUnknown.clear();
    if (!FSelect) {
        FOriginsUnknown = QStringLiteral("polecenie nie zwraca wierszy");
        return false;
    }
    // One open handle is enough: FStatement for SQLite read directly, FQuery for a result that
    // comes through a QtSql driver.
    if (!FStatement && !FQuery) {
        FOriginsUnknown = QStringLiteral("zapytanie jest już zamknięte");
        return false;
    }
    bool ok = false;
    switch (FDB->Engine()) {
    case TEngine::SQLite:
        ok = resolveSqliteOrigins();
        break;
    case TEngine::MySQL:
        ok = resolveMySqlOrigins();
        break;
    case TEngine::PostgreSQL:
        ok = resolvePostgresOrigins();
        break;
    case TEngine::Firebird:
        ok = resolveFirebirdOrigins();
        break;
    default:
        FOriginsUnknown = QStringLiteral("ten rodzaj bazy danych nie podaje pochodzenia kolumn");
        break;
    }
    // A resolver can fail after it has already stored tables and columns, as the MySQL one does
    // when the catalogue query raises. Wiping the records keeps a half answer from reaching the
    // caller.
    if (!ok)
        FOrigins.assign(static_cast<size_t>(ColCount()), TLumColumnOrigin{});
    return ok;
}

bool TLumBlockReader::resolveSqliteOrigins()
{
    if (!FStatement) {
        // A password-protected file: its driver tells.
        const QSqlResult* result = FQuery ? FQuery->result() : nullptr;
        TLumSqlCipherDriver::ColumnOrigin origin;
        // Column 0 serves as the probe: if the driver cannot answer for it, the whole result
        // counts as unknown.
        if (!result || !TLumSqlCipherDriver::Origin(result, 0, origin)) {
            FOriginsUnknown = kNoLibrary;
            return false;
        }
        for (int i = 0; i < ColCount(); ++i) {
            TLumSqlCipherDriver::Origin(result, i, origin);
            TLumColumnOrigin& o = FOrigins[static_cast<size_t>(i)];
            o.table = origin.table;
            o.column = origin.column;
            o.key = origin.key;
        }
        return true;
    }
    sqlite3* h = sqlite3_db_handle(FStatement);
    QMap<QString, int> keyColumns;  // "schema\ntable" -> columns in its primary key
    for (int i = 0; i < ColCount(); ++i) {
        const char* table = sqlite3_column_table_name(FStatement, i);
        const char* column = sqlite3_column_origin_name(FStatement, i);
        const char* schema = sqlite3_column_database_name(FStatement, i);
        // SQLite gives null names for an expression such as count(*). Its record stays empty and
        // the walk goes on; this is not a failure.
        if (!table || !column)
            continue;
        TLumColumnOrigin& o = FOrigins[static_cast<size_t>(i)];
        o.table = QString::fromUtf8(table);
        o.column = QString::fromUtf8(column);
        int notNull = 0, primary = 0, autoIncrement = 0;
        // primary is set for any member of the primary key, so it rules columns out but does not
        // yet prove that the column is the whole key. When the call fails, table and column stay
        // filled and key stays false.
        if (sqlite3_table_column_metadata(h, schema, table, column, nullptr, nullptr, &notNull, &primary,
                                          &autoIncrement) != SQLITE_OK ||
            !primary)
            continue;
        // The row id is unique whatever else the table declares.
        if (isRowIdName(o.column)) {
            o.key = true;
            continue;
        }
        // The schema is part of the id because attached databases may hold tables of the same
        // name, each with its own key.
        const QString id = QString::fromUtf8(schema ? schema : "main") + u'\n' + o.table;
        if (!keyColumns.contains(id)) {
            // The -1 survives a failed prepare or step and is cached like a real count. It is not
            // 1, so the column is then not reported as a key.
            int count = -1;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE pk > 0", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, table, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, schema ? schema : "main", -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW)
                    count = sqlite3_column_int(st, 0);
            }
            // Finalizing a null statement does nothing, so this also covers a failed prepare.
            sqlite3_finalize(st);
            keyColumns.insert(id, count);
        }
        // With PRIMARY KEY (a, b) the count is 2 and neither column is marked; with PRIMARY KEY
        // (a) it is 1 and a is.
        o.key = keyColumns.value(id) == 1;
    }
    return true;
}

// Works in two steps: the client library's field descriptions give table, column and a key flag,
// then the catalogue tells how many columns the key of each flagged table has.
bool TLumBlockReader::resolveMySqlOrigins()
{
    using FetchField = MYSQL_FIELD* (*)(MYSQL_RES*, unsigned int);
    using ResultMetadata = MYSQL_RES* (*)(MYSQL_STMT*);
    using FreeResult = void (*)(MYSQL_RES*);
    static const auto fetchField = reinterpret_cast<FetchField>(clientFunction("libmariadb.so.3", "mysql_fetch_field_direct"));
    static const auto metadata =
        reinterpret_cast<ResultMetadata>(clientFunction("libmariadb.so.3", "mysql_stmt_result_metadata"));
    static const auto freeResult = reinterpret_cast<FreeResult>(clientFunction("libmariadb.so.3", "mysql_free_result"));
    const QVariant h = FQuery && FQuery->result() ? FQuery->result()->handle() : QVariant();
    MYSQL_RES* res = nullptr;
    bool own = false;
    // The driver registers its handles under the client library's struct names.
    const char* type = h.isValid() ? h.typeName() : "";
    // The variant holds a bare pointer, so its type name must be checked before the cast. A plain
    // query carries a result, a prepared one a statement whose metadata has to be fetched first.
    if (qstrcmp(type, "MYSQL_RES*") == 0 || qstrcmp(type, "st_mysql_res*") == 0) {
        res = *static_cast<MYSQL_RES* const*>(h.constData());
    } else if ((qstrcmp(type, "MYSQL_STMT*") == 0 || qstrcmp(type, "st_mysql_stmt*") == 0) && metadata && freeResult) {
        // This metadata is a new result that the caller must free, unlike the driver's own result
        // above. That is why the branch also requires freeResult and why own is set.
        res = metadata(*static_cast<MYSQL_STMT* const*>(h.constData()));
        own = true;
    }
    if (!res || !fetchField) {
        FOriginsUnknown = kNoLibrary;
        return false;
    }
    QMap<QPair<QString, QString>, int> keyColumns;  // (schema, table) -> columns in its primary key
    QList<QPair<int, QPair<QString, QString>>> keyed;
    for (int i = 0; i < ColCount(); ++i) {
        const MYSQL_FIELD* f = fetchField(res, static_cast<unsigned int>(i));
        // Expressions come with an empty original table or name and keep their empty record.
        if (!f || !f->org_table || !f->org_name || f->org_table_length == 0 || f->org_name_length == 0)
            continue;
        TLumColumnOrigin& o = FOrigins[static_cast<size_t>(i)];
        o.table = QString::fromUtf8(f->org_table, f->org_table_length);
        o.column = QString::fromUtf8(f->org_name, f->org_name_length);
        if (f->flags & PRI_KEY_FLAG) {
            const QPair<QString, QString> t{f->db ? QString::fromUtf8(f->db, f->db_length) : QString(), o.table};
            // The -1 is a placeholder until the catalogue answers. Several flagged columns of one
            // table share this entry, so the table is counted once.
            keyColumns.insert(t, -1);
            keyed << qMakePair(i, t);
        }
    }
    // The field descriptions live inside res, so it may go only now that their texts have been
    // copied into QStrings.
    if (own)
        freeResult(res);
    // Without a flagged column there is nothing to count, and the second connection is spared.
    if (keyed.isEmpty())
        return true;
    // A key of several columns marks each of them: how many the key has is the catalogue's.
    try {
        auto other = FDB->CloneDB(false);
        // MySQL and MariaDB name every primary key PRIMARY, and the view has one row per key
        // column: a key (order_id, line_no) counts 2, so neither column is marked.
        for (auto it = keyColumns.begin(); it != keyColumns.end(); ++it)
            it.value() = other->GetValueI(
                QStringLiteral("SELECT COUNT(*) FROM information_schema.KEY_COLUMN_USAGE WHERE "
                               "CONSTRAINT_NAME = 'PRIMARY' AND TABLE_SCHEMA = ? AND TABLE_NAME = ?"),
                -1, {it.key().first, it.key().second});
    } catch (const EDatabaseError&) {
        FOriginsUnknown = kNoCatalogue;
        return false;
    }
    for (const auto& k : keyed)
        FOrigins[static_cast<size_t>(k.first)].key = keyColumns.value(k.second) == 1;
    return true;
}

// Returns one (table oid, column number) pair per column, or an empty vector when the library, its
// functions or the result handle cannot be had. An expression gives 0 for the table.
std::vector<std::pair<unsigned int, int>> TLumBlockReader::postgresColumnSources(const QSqlQuery& q, int columns)
{
    using Ftable = unsigned int (*)(const void*, int);
    using Ftablecol = int (*)(const void*, int);
    static const auto ftable = reinterpret_cast<Ftable>(clientFunction("libpq.so.5", "PQftable"));
    static const auto ftablecol = reinterpret_cast<Ftablecol>(clientFunction("libpq.so.5", "PQftablecol"));
    std::vector<std::pair<unsigned int, int>> out;
    if (!ftable || !ftablecol || !q.result())
        return out;
    const QVariant h = q.result()->handle();
    // The driver registers the handle under the client library's struct name.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0))
        return out;
    // The variant stores the pointer itself, so constData() is the address of that pointer and
    // needs one more dereference.
    const void* result = *static_cast<const void* const*>(h.constData());
    if (!result)
        return out;
    for (int i = 0; i < columns; ++i)
        out.emplace_back(ftable(result, i), ftablecol(result, i));
    return out;
}

bool TLumBlockReader::resolvePostgresOrigins()
{
    // A size other than the column count means that no sources could be read from the result.
    if (FPostgresColumns.size() != static_cast<size_t>(ColCount())) {
        FOriginsUnknown = kNoLibrary;
        return false;
    }
    QStringList oids;
    // Each table is asked for once, and 0 marks a column without one: oids 16400, 16400, 0 leave
    // just "16400".
    for (const auto& c : FPostgresColumns)
        if (c.first != 0 && !oids.contains(QString::number(c.first)))
            oids << QString::number(c.first);
    if (oids.isEmpty())
        return true;
    // The pending rows hold this connection: the catalogue is read on one of its own.
    QMap<QPair<QString, QString>, TLumColumnOrigin> found;  // (table oid, column number)
    try {
        auto other = FDB->CloneDB(false);
        // One query covers all the tables. indnkeyatts = 1 demands a key of a single column, not
        // counting INCLUDE columns, and indkey[0], counted from zero, is that column's number.
        // System columns have negative numbers and are left out by attnum > 0.
        auto rows = other->GetTable(
            QStringLiteral("SELECT c.oid, a.attnum, c.relname, a.attname, CASE WHEN EXISTS (SELECT 1 FROM pg_index i "
                           "WHERE i.indrelid = c.oid AND i.indisprimary AND i.indnkeyatts = 1 AND i.indkey[0] = "
                           "a.attnum) THEN 1 ELSE 0 END FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                           "WHERE a.attnum > 0 AND c.oid IN (") +
            oids.join(u',') + u')');
        while (rows && !rows->Eof()) {
            TLumColumnOrigin o;
            o.table = rows->GetFields(2);
            o.column = rows->GetFields(3);
            o.key = rows->GetFields(4) == QLatin1String("1");
            // The map is keyed by the texts the catalogue returns, so the lookup below turns its
            // numbers into decimal text as well, for example ("16400", "2").
            found.insert({rows->GetFields(0), rows->GetFields(1)}, o);
            rows->Next();
        }
    } catch (const EDatabaseError&) {
        FOriginsUnknown = kNoCatalogue;
        return false;
    }
    for (int i = 0; i < ColCount(); ++i) {
        const auto& c = FPostgresColumns[static_cast<size_t>(i)];
        if (c.first == 0)
            continue;
        // A column the catalogue query did not return, such as a system column, gets the default
        // record: no table, no key.
        const TLumColumnOrigin o = found.value({QString::number(c.first), QString::number(c.second)});
        FOrigins[static_cast<size_t>(i)] = o;
        // ColumnTables() changes along with the origins here and afterwards gives the catalogue's
        // name for the table.
        FTables[i] = o.table;
    }
    return true;
}

// Describes the open statement again to get each column's table and field name, then reads the
// primary key columns of those tables from the system tables and compares.
bool TLumBlockReader::resolveFirebirdOrigins()
{
    using Describe = ISC_STATUS (*)(ISC_STATUS*, isc_stmt_handle*, unsigned short, XSQLDA*);
    static const auto describe = reinterpret_cast<Describe>(clientFunction("libfbclient.so.2", "isc_dsql_describe"));
    const QVariant h = FQuery && FQuery->result() ? FQuery->result()->handle() : QVariant();
    // The handle is checked by size here, not by type name, before it is read as a statement
    // handle.
    if (!describe || !h.isValid() || h.metaType().sizeOf() != sizeof(isc_stmt_handle)) {
        FOriginsUnknown = kNoLibrary;
        return false;
    }
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(h.constData());
    // XSQLDA ends in a variable run of column slots, so the buffer is sized for ColCount() of
    // them, with at least one.
    std::vector<char> room(XSQLDA_LENGTH(ColCount() > 0 ? ColCount() : 1));
    auto* sqlda = reinterpret_cast<XSQLDA*>(room.data());
    sqlda->version = SQLDA_VERSION1;
    // sqln tells the library how many slots there are; describe reports in sqld how many columns
    // the statement has. The two must agree before the slots are read by column index.
    sqlda->sqln = static_cast<ISC_SHORT>(ColCount());
    ISC_STATUS status[20] = {};
    if (describe(status, &stmt, SQL_DIALECT_V6, sqlda) != 0 || status[1] != 0 || sqlda->sqld != ColCount()) {
        FOriginsUnknown = kNoLibrary;
        return false;
    }
    QSet<QString> tables;
    for (int i = 0; i < ColCount(); ++i) {
        const XSQLVAR& v = sqlda->sqlvar[i];
        TLumColumnOrigin& o = FOrigins[static_cast<size_t>(i)];
        o.table = TrimBlanks(QString::fromUtf8(v.relname, v.relname_length));
        // A field name without a table belongs to an expression, so it is dropped to keep the
        // record empty.
        o.column = o.table.isEmpty() ? QString() : TrimBlanks(QString::fromUtf8(v.sqlname, v.sqlname_length));
        if (!o.table.isEmpty())
            tables << o.table;
    }
    if (tables.isEmpty())
        return true;
    QMap<QString, QStringList> keys;  // table -> the columns of its primary key
    try {
        auto other = FDB->CloneDB(false);
        for (const QString& t : tables) {
            auto rows = other->GetTable(QStringLiteral("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS rc JOIN "
                                                       "RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                                                       "WHERE rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND "
                                                       "rc.RDB$RELATION_NAME = ?"),
                                        0, 0, {t});
            QStringList columns;
            while (rows && !rows->Eof()) {
                // System table names may be padded with blanks. They are trimmed like the
                // described names, or the comparison below would not match.
                columns << TrimBlanks(rows->GetFields(0));
                rows->Next();
            }
            keys.insert(t, columns);
        }
    } catch (const EDatabaseError&) {
        FOriginsUnknown = kNoCatalogue;
        return false;
    }
    for (TLumColumnOrigin& o : FOrigins) {
        const QStringList k = keys.value(o.table);
        // The key must have one column and it must be this one. A view or a table without a
        // primary key has an empty list, as does an expression with its empty table name, so key
        // stays false.
        o.key = k.size() == 1 && k.front() == o.column;
    }
    return true;
}
