/*
 * Implements a Qt SQL driver on top of SQLCipher, and a way to copy a database under another key.
 * Both open files through openKeyed, which applies the key and proves it by reading the schema. A
 * driver holds one connection; its results look that connection up through the driver, prepare one
 * statement each and pull rows on demand into a cache that the fetch methods move over. Register
 * has to run before Qt can create the driver by name, and a result can prepare nothing until open
 * has succeeded. CopyWithKey uses connections of its own and leaves the driver's alone.
 */
#include "storage/database/LumSqlCipherDriver.h"

// This file alone speaks to the encrypting copy of the engine: the generated header maps
// every sqlite3_* name onto the renamed copy, so nothing here can reach the system SQLite.
#include "taldrix_sqlcipher_names.h"
// Has to stand before the include: the header declares sqlite3_key just when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <deque>
#include <vector>

// The handle is null while the driver is closed, and that is how the methods below tell whether
// there is a connection.
struct TLumSqlCipherConnection {
    sqlite3* db = nullptr;
};

namespace {

// Seconds a statement waits for another connection's lock, as on plain files.
constexpr int kBusyTimeoutMs = 15000;

// The text belongs to the connection and describes its latest failed call, so it has to be read
// before the handle is closed or used again. A null handle is what SQLite leaves when it could not
// allocate one.
QString engineMessage(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// What the user reads when the key does not open the file: SQLite itself only says the
// file is "not a database", which tells nothing about the password.
QString wrongKeyMessage(const QString& path)
{
    return QStringLiteral("Nie można otworzyć bazy danych %1: hasło jest nieprawidłowe albo plik nie jest "
                          "zaszyfrowaną bazą danych SQLite")
        .arg(QFileInfo(path).fileName());
}

QString damagedMessage(const QString& path)
{
    return QStringLiteral("Nie można odczytać bazy danych %1: plik jest uszkodzony lub niepełny")
        .arg(QFileInfo(path).fileName());
}

// Drops any rows and keeps no error text; a caller that wants the reason asks engineMessage
// straight afterwards.
bool runSimple(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Matches parts of the declared type, and the order of the tests decides: "BIGINT" and "integer"
// contain "int" and become LongLong, while "decimal(10,2)" matches nothing and is read as text.
QMetaType metaTypeOfDeclared(const QString& declared)
{
    const QString t = declared.toLower();
    if (t.contains(QLatin1String("int")))
        return QMetaType(QMetaType::LongLong);
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub")))
        return QMetaType(QMetaType::Double);
    if (t.contains(QLatin1String("blob")))
        return QMetaType(QMetaType::QByteArray);
    if (t.contains(QLatin1String("bool")))
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

// Stands in for columns without a declared type, such as count(*): the value's own storage class
// decides, and NULL counts as text.
QMetaType metaTypeOfStorage(int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return QMetaType(QMetaType::LongLong);
    case SQLITE_FLOAT:
        return QMetaType(QMetaType::Double);
    case SQLITE_BLOB:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// Opens the file with the key and reads its schema, which is where a wrong key or a file
// that is no database shows. Answers the error text, empty on success.
QString openKeyed(const QString& path, const QByteArray& key, bool create, sqlite3** out)
{
    *out = nullptr;
    sqlite3* db = nullptr;
    const QByteArray local = QFile::encodeName(path);
    // FULLMUTEX makes SQLite serialise the calls on this connection, so that threads sharing it do
    // not run inside the engine at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    // A failed open can still hand back a handle, which carries the error text and has to be
    // closed; closing a null one does nothing.
    if (sqlite3_open_v2(local.constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString e = QStringLiteral("Nie można otworzyć bazy danych %1: %2").arg(path, engineMessage(db));
        sqlite3_close(db);
        return e;
    }
    // From here on result codes carry detail in their upper bits, so comparisons with a basic code
    // need the mask 0xff: 267 & 0xff = 11, which is SQLITE_CORRUPT.
    sqlite3_extended_result_codes(db, 1);
    // The key has to be set before the first read. sqlite3_key does not test it, so success here
    // says nothing about the password. With an empty key the call is left out and the file is
    // opened as a plain one.
    if (!key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK) {
        const QString e = engineMessage(db);
        sqlite3_close(db);
        return e;
    }
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        const QString e = primary == SQLITE_NOTADB ? wrongKeyMessage(path)
                          : primary == SQLITE_CORRUPT ? damagedMessage(path)
                                                      : engineMessage(db);
        sqlite3_close(db);
        return e;
    }
    // A file cut short shows only where the missing pages are read: its length tells
    // at once, as every page of an encrypted file is whole.
    if (!key.isEmpty()) {
        sqlite3_stmt* st = nullptr;
        int pageSize = 0;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_page_size", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            pageSize = sqlite3_column_int(st, 0);
        // Finalised before any close below, as sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(st);
        const qint64 size = QFileInfo(path).size();
        // With pages of 4096 bytes a file of 10000 leaves 10000 % 4096 = 1808 and counts as
        // damaged. A new file of 0 bytes passes, and an unknown page size skips the test.
        if (pageSize > 0 && size % pageSize != 0) {
            sqlite3_close(db);
            return damagedMessage(path);
        }
    }
    *out = db;
    // The caller owns the handle now and has to close it. On the failure paths it has been closed
    // here and *out stays null.
    return {};
}

}  // namespace

// ---- result ----

class TLumSqlCipherResult : public QSqlResult {
public:
    explicit TLumSqlCipherResult(const TLumSqlCipherDriver* driver) : QSqlResult(driver), FDriver(driver) {}
    ~TLumSqlCipherResult() override { finish(); }

    // Tells which table column a result column comes from. False means there is no such column;
    // true with an empty table name means an expression. The key flag is set just when the column
    // alone identifies a row.
    bool origin(int column, TLumSqlCipherDriver::ColumnOrigin& out) const
    {
        out = {};
        if (!FStmt || column < 0 || column >= sqlite3_column_count(FStmt))
            return false;
        const char* table = sqlite3_column_table_name(FStmt, column);
        const char* name = sqlite3_column_origin_name(FStmt, column);
        const char* schema = sqlite3_column_database_name(FStmt, column);
        if (!table || !name)
            return true;
        out.table = QString::fromUtf8(table);
        out.column = QString::fromUtf8(name);
        int notNull = 0, primary = 0, autoIncrement = 0;
        sqlite3* db = sqlite3_db_handle(FStmt);
        if (sqlite3_table_column_metadata(db, schema, table, name, nullptr, nullptr, &notNull, &primary,
                                          &autoIncrement) != SQLITE_OK ||
            !primary)
            return true;
        // The row id is unique whatever else the table declares; another key column only
        // when it is the key's one column.
        if (sqlite3_stricmp(name, "rowid") == 0 || sqlite3_stricmp(name, "oid") == 0 ||
            sqlite3_stricmp(name, "_rowid_") == 0) {
            out.key = true;
            return true;
        }
        const QByteArray sql = "PRAGMA \"" + QByteArray(schema ? schema : "main").replace('"', "\"\"") +
                               "\".table_info(\"" + QByteArray(table).replace('"', "\"\"") + "\")";
        sqlite3_stmt* st = nullptr;
        // Field 5 of table_info is 0 outside the primary key and the column's position within it
        // otherwise. PRIMARY KEY(a,b) counts 2, so neither a nor b is reported as a key by itself.
        int keys = 0;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (sqlite3_column_int(st, 5) > 0)
                    ++keys;
        sqlite3_finalize(st);
        out.key = keys == 1;
        return true;
    }

    QString declaredType(int column) const
    {
        if (!FStmt || column < 0 || column >= sqlite3_column_count(FStmt))
            return {};
        const char* d = sqlite3_column_decltype(FStmt, column);
        return d ? QString::fromUtf8(d) : QString();
    }

protected:
    QVariant data(int i) override
    {
        const auto* row = current();
        if (!row || i < 0 || i >= int(row->size()))
            return {};
        return (*row)[size_t(i)];
    }
    // A missing row or a column out of range counts as null too, in step with data, which answers
    // an invalid value there.
    bool isNull(int i) override
    {
        const auto* row = current();
        return !row || i < 0 || i >= int(row->size()) || (*row)[size_t(i)].isNull();
    }
    bool reset(const QString& query) override
    {
        if (!prepare(query))
            return false;
        return exec();
    }
    // Releases the previous statement and its rows first, then puts the cursor before the first
    // row. A failure leaves the result without a statement, and exec then refuses to run.
    bool prepare(const QString& query) override
    {
        finish();
        setSelect(false);
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        sqlite3* db = connection();
        if (!db) {
            setLastError(QSqlError(QString(), QStringLiteral("Brak połączenia z bazą danych."), QSqlError::ConnectionError));
            return false;
        }
        const QByteArray utf8 = query.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &FStmt, &tail) != SQLITE_OK) {
            setLastError(QSqlError(QString(), engineMessage(db), QSqlError::StatementError));
            finish();
            return false;
        }
        // SQLite compiles just the first statement and points tail at the rest. "SELECT 1;  "
        // passes, as blanks remain; "SELECT 1; SELECT 2" is refused rather than half run.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            setLastError(QSqlError(QString(), QStringLiteral("Unable to execute multiple statements at a time"),
                                   QSqlError::StatementError));
            finish();
            return false;
        }
        return true;
    }
    // Can be called again on the same prepared statement with new values. The first step is taken
    // here, so a statement without rows does its whole work now, and a query that fails at once
    // reports it from exec and not from the first fetch.
    bool exec() override
    {
        sqlite3* db = connection();
        if (!FStmt || !db)
            return false;
        FRows.clear();
        FFirstIndex = 0;
        FDone = false;
        FChanges = -1;
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
        // comes before the bindings.
        sqlite3_reset(FStmt);
        sqlite3_clear_bindings(FStmt);
        const QVariantList values = boundValues();
        if (values.size() != sqlite3_bind_parameter_count(FStmt)) {
            setLastError(QSqlError(QString(), QStringLiteral("Parameter count mismatch"), QSqlError::StatementError));
            return false;
        }
        // SQLite numbers its parameters from 1, Qt's list starts at 0.
        for (int i = 0; i < values.size(); ++i) {
            if (!bind(i + 1, values[i])) {
                setLastError(QSqlError(QString(), engineMessage(db), QSqlError::StatementError));
                return false;
            }
        }
        // Set before the first step, which sizes each row by it.
        FColumns = sqlite3_column_count(FStmt);
        if (!step())
            return false;
        setSelect(FColumns > 0);
        if (FDone)
            FChanges = sqlite3_changes(db);
        FLastChanges = sqlite3_changes(db);
        // Read at once: the next INSERT on this connection would replace it.
        FLastRowId = sqlite3_last_insert_rowid(db);
        setActive(true);
        return true;
    }
    // Steps the statement until row i is in the cache. With rows 0 to 2 cached, fetch(5) steps
    // three times. A row in front of FFirstIndex has been dropped and cannot be had again.
    bool fetch(int i) override
    {
        if (i < 0 || !isActive() || !isSelect())
            return false;
        if (i < FFirstIndex)
            return false;
        while (FFirstIndex + int(FRows.size()) <= i) {
            if (FDone)
                return false;
            if (!step())
                return false;
        }
        setAt(i);
        // Rows a forward cursor has passed are not needed again: a large result stays
        // the size of one row.
        if (isForwardOnly()) {
            // After fetch(5) just row 5 remains and FFirstIndex is 5, so the next row is still
            // found under its own number.
            while (FFirstIndex < i && !FRows.empty()) {
                FRows.pop_front();
                ++FFirstIndex;
            }
        }
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    // The number of rows is unknown until the statement ends, so this reads all that remain into
    // the cache first. An empty result gives last = -1 and answers false.
    bool fetchLast() override
    {
        while (!FDone)
            if (!step())
                return false;
        const int last = FFirstIndex + int(FRows.size()) - 1;
        return last >= 0 && fetch(last);
    }
    // Before the first row at() is negative, so the first call goes to row 0.
    bool fetchNext() override { return fetch(at() < 0 ? 0 : at() + 1); }
    bool fetchPrevious() override { return !isForwardOnly() && at() > 0 && fetch(at() - 1); }
    // Qt's value for an unknown size, in line with hasFeature, which does not offer QuerySize.
    int size() override { return -1; }
    int numRowsAffected() override { return FChanges; }
    QVariant lastInsertId() const override
    {
        // An INSERT that added nothing leaves the old row id behind: it is not this key.
        if (!isActive() || FLastChanges <= 0)
            return {};
        return QVariant(qint64(FLastRowId));
    }
    QSqlRecord record() const override
    {
        QSqlRecord rec;
        if (!FStmt)
            return rec;
        for (int i = 0; i < FColumns; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(FStmt, i));
            const QString declared = declaredType(i);
            QMetaType type = declared.isEmpty() ? metaTypeOfStorage(sqlite3_column_type(FStmt, i))
                                                : metaTypeOfDeclared(declared);
            QSqlField f(name, type);
            if (const char* t = sqlite3_column_table_name(FStmt, i))
                f.setTableName(QString::fromUtf8(t));
            rec.append(f);
        }
        return rec;
    }
    QVariant handle() const override { return {}; }

private:
    // Looked up at each use, so a result that outlives close() sees a null connection instead of a
    // stale handle.
    sqlite3* connection() const { return FDriver->FConn ? FDriver->FConn->db : nullptr; }

    // Row i sits at FRows[i - FFirstIndex]. The pointer holds until that row leaves the cache.
    const std::vector<QVariant>* current() const
    {
        const int i = at();
        if (i < FFirstIndex || i >= FFirstIndex + int(FRows.size()))
            return nullptr;
        return &FRows[size_t(i - FFirstIndex)];
    }

    // The null test comes first, so a null of any type is bound as NULL. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, which is needed because the buffers are locals that end with this
    // call.
    bool bind(int at, const QVariant& v)
    {
        if (v.isNull())
            return sqlite3_bind_null(FStmt, at) == SQLITE_OK;
        switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Long:
            return sqlite3_bind_int64(FStmt, at, v.toLongLong()) == SQLITE_OK;
        case QMetaType::ULongLong:
        case QMetaType::ULong: {
            const qulonglong u = v.toULongLong();
            // SQLite integers are signed 64-bit. 9223372036854775808 is one too large and would
            // turn negative in the cast, so it is bound as its decimal digits.
            if (u > qulonglong(std::numeric_limits<qint64>::max())) {
                const QByteArray t = QByteArray::number(u);
                return sqlite3_bind_text(FStmt, at, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
            }
            return sqlite3_bind_int64(FStmt, at, qint64(u)) == SQLITE_OK;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(FStmt, at, v.toDouble()) == SQLITE_OK;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob64(FStmt, at, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK;
        }
        // SQLite has no date type: dates and times are stored as ISO text, which also sorts in
        // order of time for values of the same form.
        case QMetaType::QDateTime:
            return bindText(at, v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QDate:
            return bindText(at, v.toDate().toString(Qt::ISODate));
        case QMetaType::QTime:
            return bindText(at, v.toTime().toString(Qt::ISODateWithMs));
        default:
            return bindText(at, v.toString());
        }
    }
    bool bindText(int at, const QString& s)
    {
        const QByteArray t = s.toUtf8();
        return sqlite3_bind_text64(FStmt, at, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) == SQLITE_OK;
    }

    // Reads the next row into the cache; FDone once the statement has ended.
    bool step()
    {
        // True means a row was read or the statement ended; FDone tells which. False means an
        // error, already stored with setLastError.
        sqlite3* db = connection();
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW) {
            std::vector<QVariant> row(static_cast<size_t>(FColumns));
            for (int i = 0; i < FColumns; ++i) {
                // The stored value's class decides, not the column's declared type, because SQLite
                // lets a text stand in a column declared as int.
                switch (sqlite3_column_type(FStmt, i)) {
                case SQLITE_INTEGER:
                    row[size_t(i)] = qint64(sqlite3_column_int64(FStmt, i));
                    break;
                case SQLITE_FLOAT:
                    row[size_t(i)] = sqlite3_column_double(FStmt, i);
                    break;
                case SQLITE_BLOB: {
                    const void* data = sqlite3_column_blob(FStmt, i);
                    row[size_t(i)] = QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(FStmt, i));
                    break;
                }
                // A null keeps the column's type: in a column declared INTEGER it is a null
                // LongLong, not an untyped value.
                case SQLITE_NULL: {
                    const QString declared = declaredType(i);
                    row[size_t(i)] = QVariant(declared.isEmpty() ? QMetaType(QMetaType::QString)
                                                                 : metaTypeOfDeclared(declared));
                    break;
                }
                default: {
                    const unsigned char* text = sqlite3_column_text(FStmt, i);
                    row[size_t(i)] = QString::fromUtf8(reinterpret_cast<const char*>(text),
                                                       sqlite3_column_bytes(FStmt, i));
                    break;
                }
                }
            }
            FRows.push_back(std::move(row));
            return true;
        }
        if (rc == SQLITE_DONE) {
            FDone = true;
            return true;
        }
        // The key was proved when the file was opened, so "not a database" at this point means
        // unreadable pages and not a wrong password. The full code still goes into the error as
        // its number.
        const int primary = rc & 0xff;
        const QString message =
            primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT
                ? damagedMessage(QString::fromUtf8(sqlite3_db_filename(db, "main")))
                : engineMessage(db);
        setLastError(QSqlError(QString(), message, QSqlError::StatementError, QString::number(rc)));
        // Ends the result, so that later fetches do not step again; the reset lets go of the locks
        // the statement held.
        FDone = true;
        sqlite3_reset(FStmt);
        return false;
    }

    // FDone is set along with the null statement: fetchLast and fetch then stop at once instead of
    // stepping nothing.
    void finish()
    {
        if (FStmt)
            sqlite3_finalize(FStmt);
        FStmt = nullptr;
        FRows.clear();
        FFirstIndex = 0;
        FDone = true;
    }

    const TLumSqlCipherDriver* FDriver;
    sqlite3_stmt* FStmt = nullptr;
    int FColumns = 0;
    std::deque<std::vector<QVariant>> FRows;
    int FFirstIndex = 0;
    bool FDone = true;
    int FChanges = -1;
    int FLastChanges = 0;
    sqlite3_int64 FLastRowId = 0;
};

// ---- driver ----

QString TLumSqlCipherDriver::DriverName() { return QStringLiteral("TALDRIX_SQLCIPHER"); }

// Can be called repeatedly and from several threads: the mutex guards the flag, and one call
// registers. Qt owns the creator from then on.
void TLumSqlCipherDriver::Register()
{
    static QMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return;
    QSqlDatabase::registerSqlDriver(DriverName(), new QSqlDriverCreator<TLumSqlCipherDriver>);
    done = true;
}

TLumSqlCipherDriver::TLumSqlCipherDriver() : FConn(new TLumSqlCipherConnection) {}

// close() works through FConn, so the struct is deleted after it.
TLumSqlCipherDriver::~TLumSqlCipherDriver()
{
    close();
    delete FConn;
}

// Named placeholders are left out of the list, so Qt rewrites them to "?" before the text reaches
// prepare.
bool TLumSqlCipherDriver::hasFeature(DriverFeature f) const
{
    switch (f) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case SimpleLocking:
    case CancelQuery:
        return true;
    default:
        return false;
    }
}

// The password's UTF-8 bytes are the key. User, host, port and options are ignored. On failure the
// driver stays closed, and the handle has been released.
bool TLumSqlCipherDriver::open(const QString& db, const QString&, const QString& password, const QString&, int,
                               const QString&)
{
    if (isOpen())
        close();
    const QByteArray key = password.toUtf8();
    // An existing file of 0 bytes counts as new as well.
    const bool isNew = !QFileInfo::exists(db) || QFileInfo(db).size() == 0;
    sqlite3* h = nullptr;
    const QString failure = openKeyed(db, key, true, &h);
    if (!failure.isEmpty()) {
        setLastError(QSqlError(failure, failure, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // Set before the transaction below, whose BEGIN IMMEDIATE may have to wait for another
    // program's lock.
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    // A new file is written at once, with its encrypted first page: until then it would
    // stay empty and could be taken for a plain database by the next program to open it.
    if (isNew && !key.isEmpty() &&
        !(runSimple(h, "BEGIN IMMEDIATE") && runSimple(h, "PRAGMA user_version = 1") &&
          runSimple(h, "PRAGMA user_version = 0") && runSimple(h, "COMMIT"))) {
        const QString e = engineMessage(h);
        sqlite3_close(h);
        setLastError(QSqlError(e, e, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    FConn->db = h;
    setOpen(true);
    setOpenError(false);
    return true;
}

void TLumSqlCipherDriver::close()
{
    if (FConn && FConn->db) {
        // sqlite3_close would refuse while a result still holds a statement. The v2 form accepts
        // that and frees the connection once the last statement is finalised.
        sqlite3_close_v2(FConn->db);
        FConn->db = nullptr;
    }
    if (isOpen()) {
        setOpen(false);
        setOpenError(false);
    }
}

QSqlResult* TLumSqlCipherDriver::createResult() const { return new TLumSqlCipherResult(this); }

// A plain BEGIN takes no lock yet: a conflict with another connection shows at the first read or
// write, not here.
bool TLumSqlCipherDriver::beginTransaction()
{
    if (!FConn->db || !runSimple(FConn->db, "BEGIN")) {
        setLastError(QSqlError(QString(), engineMessage(FConn->db), QSqlError::TransactionError));
        return false;
    }
    return true;
}

// A COMMIT refused because the file is busy leaves the transaction open, so the caller can try
// again or roll back.
bool TLumSqlCipherDriver::commitTransaction()
{
    if (!FConn->db || !runSimple(FConn->db, "COMMIT")) {
        setLastError(QSqlError(QString(), engineMessage(FConn->db), QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool TLumSqlCipherDriver::rollbackTransaction()
{
    if (!FConn->db || !runSimple(FConn->db, "ROLLBACK")) {
        setLastError(QSqlError(QString(), engineMessage(FConn->db), QSqlError::TransactionError));
        return false;
    }
    return true;
}

// The type is a set of flags: tables and views together give "type = 'table' OR type = 'view'".
// The brackets around it make the name filter hold for both.
QStringList TLumSqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList out;
    if (!FConn->db)
        return out;
    QString where;
    if (type & QSql::Tables)
        where += QStringLiteral("type = 'table'");
    if (type & QSql::Views)
        where += (where.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral("type = 'view'");
    if (!where.isEmpty()) {
        QSqlQuery q(createResult());
        q.setForwardOnly(true);
        // In LIKE "_" stands for any character, so it is escaped: otherwise a table called
        // sqlitexlog would be hidden along with SQLite's own sqlite_ tables.
        if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE (") + where +
                   QStringLiteral(") AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
            while (q.next())
                out << q.value(0).toString();
    }
    if (type & QSql::SystemTables)
        out << QStringLiteral("sqlite_master");
    return out;
}

// Fields 1 to 4 of table_info are name, declared type, not-null flag and default. The default is
// the SQL text of the declaration, so a string keeps its quotes. An unknown table gives an empty
// record.
QSqlRecord TLumSqlCipherDriver::record(const QString& tableName) const
{
    QSqlRecord rec;
    if (!FConn->db)
        return rec;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + escapeIdentifier(tableName, TableName) + u')'))
        return rec;
    while (q.next()) {
        QSqlField f(q.value(1).toString(), metaTypeOfDeclared(q.value(2).toString()), tableName);
        f.setRequired(q.value(3).toInt() != 0);
        f.setDefaultValue(q.value(4));
        rec.append(f);
    }
    return rec;
}

QSqlIndex TLumSqlCipherDriver::primaryIndex(const QString& tableName) const
{
    QSqlIndex index(tableName);
    if (!FConn->db)
        return index;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA table_info(") + escapeIdentifier(tableName, TableName) + u')'))
        return index;
    while (q.next())
        if (q.value(5).toInt() > 0)
            index.append(QSqlField(q.value(1).toString(), metaTypeOfDeclared(q.value(2).toString()), tableName));
    return index;
}

// A name already in quotes is left alone, so quoting twice does no harm; a"b becomes "a""b". A
// lone quote mark is too short to count as quoted. A dot is not special: "main.t" is quoted as one
// name.
QString TLumSqlCipherDriver::escapeIdentifier(const QString& identifier, IdentifierType) const
{
    if (identifier.size() > 1 && identifier.startsWith(u'"') && identifier.endsWith(u'"'))
        return identifier;
    QString out = identifier;
    out.replace(u'"', QLatin1String("\"\""));
    return u'"' + out + u'"';
}

// Makes the running statement fail in step(). It may come from another thread, but the connection
// must not be closed while the call runs.
void TLumSqlCipherDriver::Interrupt()
{
    if (FConn->db)
        sqlite3_interrupt(FConn->db);
}

// SQLite leaves autocommit mode from BEGIN until COMMIT or ROLLBACK. Asking the engine also
// catches transactions begun as plain SQL text, and those it rolled back itself.
bool TLumSqlCipherDriver::InTransaction() const { return FConn->db && sqlite3_get_autocommit(FConn->db) == 0; }

// The cast fails for a null result or one of another driver, and the answer is then empty.
QString TLumSqlCipherDriver::DeclaredType(const QSqlResult* Result, int Column)
{
    const auto* r = dynamic_cast<const TLumSqlCipherResult*>(Result);
    return r ? r->declaredType(Column) : QString();
}

bool TLumSqlCipherDriver::Origin(const QSqlResult* Result, int Column, ColumnOrigin& Out)
{
    const auto* r = dynamic_cast<const TLumSqlCipherResult*>(Result);
    return r && r->origin(Column, Out);
}

// A plain file starts with these 15 characters and a zero byte; the explicit length 16 keeps that
// zero in the comparison. An empty or shorter file answers false.
bool TLumSqlCipherDriver::IsPlainSqliteFile(const QString& Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Answers an empty text on success and the error otherwise. Source is not replaced here: that is
// left to the caller. Target must be another path than Source, as whatever stands there is deleted
// first. Busy is set just when another connection holds the file.
QString TLumSqlCipherDriver::CopyWithKey(const QString& Source, const QByteArray& OldKey, const QString& Target,
                                         const QByteArray& NewKey, bool* Busy)
{
    if (Busy)
        *Busy = false;
    sqlite3* db = nullptr;
    // Opened as a creating connection: the copy it attaches is a new file.
    QString failure = openKeyed(Source, OldKey, true, &db);
    if (!failure.isEmpty())
        return failure;
    // Waiting is no use here: a connection that holds the file now may hold it for long,
    // and would keep writing to the file this copy replaces.
    sqlite3_busy_timeout(db, 0);
    QFile::remove(Target);
    // The message is read before this runs, so the statements here cannot overwrite it. The
    // rollback comes first because a database inside a transaction cannot be detached, and the
    // file is removed after the close because some systems refuse to delete an open one.
    auto fail = [&](const QString& text) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "DETACH DATABASE taldrix_copy", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile::remove(Target);
        return text;
    };
    sqlite3_stmt* attach = nullptr;
    const QByteArray target = QFile::encodeName(Target);
    // Path and key are bound as values, so quotes or odd bytes in them need no escaping.
    if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS taldrix_copy KEY ?2", -1, &attach, nullptr) != SQLITE_OK)
        return fail(engineMessage(db));
    sqlite3_bind_text(attach, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(attach, 2, NewKey.constData(), int(NewKey.size()), SQLITE_TRANSIENT);
    const int attached = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (attached != SQLITE_DONE)
        return fail(engineMessage(db));
    // Taken before anything is read, so no other connection can write between reading the version
    // and finishing the copy. With the timeout at 0 a held lock shows at once; the mask also
    // catches detailed codes, such as 261 & 0xff = 5, SQLITE_BUSY.
    const int begun = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (begun != SQLITE_OK) {
        if ((begun & 0xff) == SQLITE_BUSY || (begun & 0xff) == SQLITE_LOCKED) {
            if (Busy)
                *Busy = true;
            return fail(QStringLiteral("Plik bazy danych %1 jest używany przez inne połączenie")
                            .arg(QFileInfo(Source).fileName()));
        }
        return fail(engineMessage(db));
    }
    // sqlcipher_export copies schema and rows but not user_version, so it is read here and written
    // to the copy by hand.
    int userVersion = 0;
    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        userVersion = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (!runSimple(db, "SELECT sqlcipher_export('taldrix_copy')"))
        return fail(engineMessage(db));
    const QByteArray setVersion = "PRAGMA taldrix_copy.user_version = " + QByteArray::number(userVersion);
    if (!runSimple(db, setVersion.constData()) || !runSimple(db, "COMMIT"))
        return fail(engineMessage(db));
    sqlite3_exec(db, "DETACH DATABASE taldrix_copy", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // The copy is read back whole before it may replace anything.
    sqlite3* check = nullptr;
    // Opened without the create flag, so a missing copy is an error and not a new empty file. This
    // also proves that the new key opens it.
    failure = openKeyed(Target, NewKey, false, &check);
    if (failure.isEmpty()) {
        sqlite3_stmt* st = nullptr;
        QString verdict;
        // quick_check answers a single row "ok" when it finds nothing, otherwise the problems. If
        // it cannot run, the verdict stays empty and the copy counts as damaged.
        if (sqlite3_prepare_v2(check, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (verdict != QLatin1String("ok"))
            failure = damagedMessage(Target);
        sqlite3_close(check);
    }
    if (!failure.isEmpty())
        QFile::remove(Target);
    return failure;
}
