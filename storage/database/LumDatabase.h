#pragma once
// One open database of any engine (SQLite, MySQL/MariaDB, PostgreSQL, SQL Server through
// ODBC, Firebird) behind one SQL dialect. Every statement takes the object's busy lock,
// is rewritten for the engine, timed, reported to the log handler, and answered with a
// cursor or the key of the inserted row. Errors raise EDatabaseError with the engine's
// message after the log has been told.
//
// An object serves one caller at a time; another thread works on its own CloneDB,
// created on that thread (a QtSql connection belongs to the thread that opened it).
// Values travel as bound parameters ("?" in the text, the values in Params); the log
// shows the statement with literal values and with passwords masked.

#include "platform/FixedFormats.h"
#include "storage/database/LumBusyLock.h"
#include "storage/database/LumDatabaseError.h"
#include "storage/database/LumDatabasesConnection.h"
#include "storage/database/LumQueryCache.h"
#include "storage/database/LumSqlDialect.h"
#include "storage/database/LumTable.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
class TLumBlockReader;
class TLumSqlCipherDriver;
class TLumDump;
class TLumInsertUpdateRow;
class TLumTableInfoCache;
class TLumTablesInfoCache;

class TLumDatabase {
public:
    // One log line with its duration in milliseconds (0 for lines without one).
    using TLumDBEventLog = std::function<void(TLumDatabase* LumDB, const QString& S, int Licznik)>;
    // A change: operation code (LumSql::TOperation), table, key, key column, before or after.
    using TLumDBTrigger = std::function<void(TLumDatabase* LumDB, int lOperacja, const QString& lTable, qint64 lID,
                                             const QString& lIDName, bool lBefore)>;

    // Lost connections: a read outside a transaction is run again this many times.
    static constexpr int kMaxReadRetries = 2;

    // ---- class-level ----
    static QString Version();
    // Whether SQLite files can be opened with a password (each page encrypted with AES-256).
    static bool SQLitePasswordSupport();
    // Appends "MySQL", "MariaDB", "MSSQL", "Firebird", "PostgreSQL" to L and answers it.
    static QStringList& Protocols(QStringList& L);
    // The same names, each followed by a line break.
    static QString Protocols();
    static bool LumDBLoaded(const TLumDatabase* LumDB, bool TestZ = false);
    // The one unconnected object: queries answer empty cursors, statements do nothing.
    static TLumDatabase* EmptyDB();

    // ---- life ----
    // Opens the database `uCDB` describes (the object keeps its own copy). Raises
    // EDatabaseError when it cannot be opened; nothing remains then.
    explicit TLumDatabase(const TLumDatabasesConnection& uCDB);
    static std::unique_ptr<TLumDatabase> CreateSQLite(const QString& fDB, const QString& fPass);
    static std::unique_ptr<TLumDatabase> CreateRemote(const QString& lProtocol, const QString& lHost, int lPort,
                                                      const QString& lLogin, const QString& lPass, const QString& lDB);
    ~TLumDatabase();
    TLumDatabase(const TLumDatabase&) = delete;
    TLumDatabase& operator=(const TLumDatabase&) = delete;

    // A new object on the same parameters with the same handlers; call it on the thread
    // that is to use the clone.
    std::unique_ptr<TLumDatabase> CloneDB(bool setThread);
    bool Check(const TLumDatabasesConnection& uCDB) const;
    bool ConnectionActive(bool lWait = false) const;
    void Ping(bool resumeConnection);
    void BreakConnection() {}
    // SQLite only (False elsewhere): the open file is written anew under the password S
    // (an empty one leaves it plain) and replaces the old file once read back whole; the
    // connection then works on it with S. Raises, changing nothing, inside a transaction,
    // while another connection of this program has the file open or another holds a lock
    // on it, and on any failure of the copy.
    bool SQLiteChangePassword(const QString& S);
    // Holds (True) or releases (False) the busy lock for several operations in a row.
    void SetBlock(bool lStan);
    QString Protocol() const { return fCDB->DBProtocol(); }
    LumSql::TEngine Engine() const { return FEngine; }
    // Drops the cached result with this ID; an ID below 0 empties the query cache.
    void ClearCachedQuery(int ID);

    // The busy lock. The holder may take it again; other threads wait. Raises when called
    // from this object's own log handler.
    void Lock(const QString& reason);
    void Unlock();
    void Log(const QString& S, int ms);
    void Trigger(const QString& lowerText, int code, const QString& table, qint64 id, const QString& idName,
                 bool before);

    // ---- statements ----
    // Runs a changing statement. For an INSERT the key of the new row (KeyColumn names the
    // key where the engine returns the row), else 0.
    qint64 ExecSQL(const QString& SQL, const QVariantList& Params = {}, const QString& KeyColumn = QStringLiteral("id"));
    // The text as typed: no rewriting, no retry, no change event.
    qint64 ExecSQLInline(const QString& SQL, const QVariantList& Params = {});

    // The query path: LimitA rows skipped, LimitB rows returned (a lone LimitA counts as
    // LimitB). A changing statement runs through ExecSQL and answers nullptr.
    std::unique_ptr<TLumTable> GetUniTable(const QString& SQL, int LimitA = 0, int LimitB = 0, bool lCache = false,
                                           const QVariantList& Params = {});
    std::unique_ptr<TLumTable> GetTable(const QString& SQL, int LimitA = 0, int LimitB = 0,
                                        const QVariantList& Params = {});
    std::unique_ptr<TLumTable> GetAll(const QString& SQL, const QVariantList& Params = {});
    // The cursor when the query gives exactly one row, else nullptr.
    std::unique_ptr<TLumTable> GetRow(const QString& SQL, const QVariantList& Params = {});
    std::unique_ptr<TLumTable> GetTableInline(const QString& SQL);
    // The rows of a query read forward a block at a time (storage/database/LumBlockReader.h):
    // the statement rewritten for the engine as GetTable does, or as typed with Direct.
    // A statement that gives no rows runs all the same; its reader says so. Raises
    // EDatabaseError with the engine's message, and without a connection.
    std::unique_ptr<TLumBlockReader> OpenBlockReader(const QString& SQL, bool Direct = false,
                                                     const QVariantList& Params = {});
    // Rows the last statement of ExecSQL or ExecSQLInline changed, as the engine counts
    // them (MySQL: rows found, changed or not); -1 where it does not say.
    qint64 LastRowsAffected() const { return FLastRowsAffected; }
    // Stops the statement running on this connection, from any thread: SQLite and Firebird
    // through their client libraries, MySQL and PostgreSQL from a connection of their own.
    // The statement then ends with the engine's error (or, MySQL's SLEEP, early). SQL
    // Server's statements run to their end.
    void Interrupt();

    // ---- values of the first row ----
    QString GetValue(const QString& SQL, const QString& Def, int NrField = 0, const QVariantList& Params = {});
    QByteArray GetAnsiValue(const QString& SQL, const QByteArray& Def, int NrField = 0, const QVariantList& Params = {});
    QString GetValueS(const QString& SQL, const QString& Def, const QVariantList& Params = {});
    int GetValueI(const QString& SQL, int Def, const QVariantList& Params = {});
    // Kept to four decimal places.
    double GetValueC(const QString& SQL, double Def, const QVariantList& Params = {});
    int CountSQL(const QString& SQL, const QVariantList& Params = {});
    std::optional<QMap<QString, QString>> GetValuesDict(const QString& SQL, const QVariantList& Params = {});

    // The key of the row the last INSERT of this object made (0 before any).
    qint64 GetLastInsertRowID() const;

    // ---- rows ----
    // Writes W1 into column N1 and W2 into N2 of the row whose N2 equals W2, inserting the
    // row when there is none; the row's key.
    qint64 SetValue(const QString& Tab, const QString& N1, const QString& W1, const QString& N2, const QString& W2);
    // Whether "SELECT id FROM Table [WHERE Where]" gives a row; Where is the caller's
    // condition text, its values bound from Params. False when not connected.
    bool RowExists(const QString& Table, const QString& Where, const QVariantList& Params = {});
    // The row whose id is ID when ID is a whole number of 0 or more, else the rows the
    // condition text ID selects (its values bound from Params). Always True.
    bool DeleteRow(const QString& fTableName, const QString& ID, const QVariantList& Params = {});
    // A copy of row ID (its key column left to the engine); the new key, 0 when the table
    // or the row does not exist.
    qint64 DuplicateRow(const QString& fTableName, qint64 ID);
    // Row ID of fTableName copied into fDescTable: only the columns fCols names (";"
    // between them) when it is not empty, and with fPomin those fDescTable has.
    qint64 CopyRow(const QString& fTableName, qint64 ID, const QString& fDescTable, const QString& fCols, bool fPomin);
    // A row builder for the table ("table" or "table#key") on this database.
    std::unique_ptr<TLumInsertUpdateRow> InsertUpdateRow(const QString& TableName);

    // ---- schema (field-definition texts: storage/database/LumSchemaText.h) ----
    // Creates the table with its key column, columns, indexes (and Firebird generator);
    // True. Raises the engine's error; statements already run stay done.
    bool CreateTable(const QString& lTableName, const QString& fTableBody, bool Temporary = false);
    // Adds the columns the table lacks (never changes or drops one), or creates it; True.
    bool AlterTable(const QString& lTableName, const QString& fTableBody);
    // The BEFORE DELETE trigger "del_" + Name on SQLite and MySQL; False on failure and on
    // other engines.
    bool CreateTrigger(const QString& Table, const QString& Name, const QString& Query);
    // Where the table's key counter continues (a negative Value: after the largest id);
    // answers Value as passed.
    qint64 SetCounterTable(const QString& fTableName, qint64 Value);
    // From the table-name list, read once and kept until ClearBuffers.
    bool TableExists(const QString& TableName);
    // Every table name followed by ";".
    QString Tables();
    QString TablesAsString() { return Tables(); }
    QStringList& Tables(QStringList& L);
    QStringList& TablesAsArray(QStringList& L) { return Tables(L); }
    // With Empty, deletes every row; whether the table is then empty or does not exist.
    bool EmptyTable(const QString& TableName, bool Empty);
    bool RenameTable(const QString& OldName, const QString& NewName);
    // Column names and normalised types from the structure cache. Dostosuj is not used.
    void TableInfo(const QString& T, QStringList& L1, QStringList& L2, bool Dostosuj = false);
    QStringList& Fields(QStringList& L, const QString& fTableName);
    bool FieldExists(const QString& FieldName, const QString& TableName);
    QString FieldType(const QString& FieldName, const QString& TableName);
    // The type without its parenthesised part; Len the number in the parentheses, else -1.
    QString FieldTypeExt(const QString& FieldName, const QString& TableName, int& Len);
    // Drops the table-name list, the structure cache and the query cache; True.
    bool ClearBuffers();
    TLumTablesInfoCache& TablesCache() { return *fTablesCache; }
    // Writes the file FileName (read whole first: a file that cannot be read changes
    // nothing) or else the bytes Bufor into column Pole of the rows Where selects (its
    // values bound from WhereParams), all in one transaction, as one bound value: on MySQL
    // a blob larger than the server's packet limit raises and nothing is written. fType,
    // fmType and fUproszczone are not used.
    void UpdateBlobSQL(const QString& Tabela, const QString& Pole, const QString& Where, const QString& FileName,
                       const QByteArray& Bufor, const QString& fType = {}, const QString& fmType = {},
                       bool fUproszczone = false, const QVariantList& WhereParams = {});

    // ---- transactions ----
    // Nested by a counter: the outermost pair is the engine's transaction. An inner
    // Rollback marks the whole transaction for rollback: the outer Commit then rolls back
    // and raises.
    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // ---- literals ----
    QString AddSlashes(const QString& S) const { return LumSql::AddSlashes(FEngine, S); }
    QString QuoteValue(const QString& S, const QString& fType) const { return LumSql::QuoteValue(FEngine, S, fType); }
    QString addDateTime(TDateTime value) const { return LumSql::AddDateTime(FEngine, value); }
    QString addDateTime(const QString& N) const { return LumSql::AddDateTime(FEngine, N); }
    QString addDate(TDateTime value) const { return LumSql::AddDate(FEngine, value); }
    QString addDate(const QString& N, const QString& MT) const { return LumSql::AddDate(FEngine, N, MT); }
    QString QuoteIdentifier(const QString& name) const { return LumSql::IdentifierForSql(FEngine, name); }
    QString LastQueryTimeS() const;

    // Fields are never encrypted by this layer.
    bool FieldEncrypted(const QString& /*Table*/, const QString& /*Field*/) const { return false; }
    bool AddEncryptedField(const QString& /*Table*/, const QString& /*Field*/) { return false; }

    // ---- properties ----
    QSqlDatabase ZC() const { return FConn; }
    // The dump bound to this connection: the script of its tables and rows, and such a
    // script run back (storage/database/LumDump.h). nullptr on the unconnected EmptyDB.
    TLumDump* Dump() const { return UniDump.get(); }
    const TLumDatabasesConnection& CDB() const { return *fCDB; }
    int TransactionCount() const { return fTransactionCount; }
    qint64 MySQL_MAX_LIMIT() const { return fMySQL_MAX_LIMIT; }
    qint64 MySQL_MAX_ALLOWED_PACKET() const { return fMySQL_MAX_ALLOWED_PACKET; }
    int LastQueryTime() const { return fLastQueryTime; }
    const QString& LastTable() const { return fLastTable; }
    // The last statement as the log shows it.
    const QString& LastQuery() const { return FLastQuery; }
    TLumQueriesCache& QueriesCache() { return fQueriesCache; }
    const TLumDBEventLog& OnLogEvent() const { return fOnLog; }
    void setOnLogEvent(TLumDBEventLog h) { fOnLog = std::move(h); }
    const TLumDBTrigger& OnTriggerEvent() const { return fOnTrigger; }
    void setOnTriggerEvent(TLumDBTrigger h) { fOnTrigger = std::move(h); }
    const QString& ConnectionEncrypted() const { return fConnectionEncrypted; }
    bool ConnectionDirect() const { return fConnectionDirect; }
    const QString& ConnectionDLL() const { return fConnectionDLL; }
    bool InThread() const { return fInThread; }
    void setInThread(bool v) { fInThread = v; }
    TLumDatabase* InheritedFrom() const { return fInheritedFrom; }
    void setInheritedFrom(TLumDatabase* v) { fInheritedFrom = v; }
    const QString& FieldPass() const { return fFieldPass; }
    void setFieldPass(const QString& v) { fFieldPass = v; }

private:
    friend class TLumTable;
    struct EmptyTag {};
    explicit TLumDatabase(EmptyTag);

    void Connect();
    void openSqlite();
    void openServer();
    void dropConnection();
    bool hasConnection() const;
    sqlite3* sqliteHandle() const;
    // The driver of a password-protected SQLite file, else nullptr.
    TLumSqlCipherDriver* cipherDriver() const;
    void reconnectServer();
    // Opens a server connection that was lost, with its session settings; raises the
    // reason when the server cannot be reached.
    void ensureOpen();
    void sessionSettings();

    // Runs one statement on the connection; the caller holds the lock. Raises EDatabaseError.
    qint64 runStatement(const LumSql::TSqlText& stmt, bool wantKey, const QString& keyColumn, bool keyInTable);
    // MySQL: raises when the bound values do not fit in one packet of the server.
    void checkPacketLimit(const LumSql::TSqlText& stmt) const;
    // The rows of a query, under the lock. Raises EDatabaseError.
    std::shared_ptr<TLumResultSet> RunQueryRows(const QString& SQL, const QVariantList& Params);
    // Logs the two error lines; whether the message means a lost connection.
    bool TestZConnection(const QString& message);
    QString logText(const QString& text, const QVariantList& params) const;

    // Schema statements leave the table-name list and the structure cache stale.
    void noteStatement(const QString& text);
    void dropStructure();
    void fillTableList();
    TLumTableInfoCache& tableEntry(const QString& T);

    // The engine's major version where a rewrite depends on it, asked once; 0 elsewhere.
    int serverMajorVersion();
    void rollbackQuietly();
    bool platformInTransaction() const;
    void platformBegin();
    void platformCommit();
    void platformRollback();

    QSqlDatabase FConn;
    QString FConnectionName;
    // The SQLite file as this process counts its connections; empty elsewhere.
    QString FOpenFile;
    bool FOpenEncrypted = false;
    std::unique_ptr<TLumDatabasesConnection> fCDB;
    LumSql::TEngine FEngine = LumSql::TEngine::Other;
    TLumBusyLock FLock;
    std::optional<int> FServerMajorVersion;
    int fTransactionCount = 0;
    bool FRollbackOnly = false;
    bool FPlatformTransaction = false;
    qint64 fMySQL_MAX_LIMIT = 67108864;
    qint64 fMySQL_MAX_ALLOWED_PACKET = 0;
    int fLastQueryTime = 0;
    QString fLastTable;
    qint64 fLastInsertID = 0;
    qint64 FLastRowsAffected = -1;
    // The server's number of this connection's session, for stopping its statement.
    std::atomic<qint64> FSessionId{0};
    QString FLastQuery;
    TLumQueriesCache fQueriesCache;
    QStringList fListaTabel;
    bool FTableListRead = false;
    std::unique_ptr<TLumTablesInfoCache> fTablesCache;
    TLumDBEventLog fOnLog;
    TLumDBTrigger fOnTrigger;
    QString fConnectionEncrypted;
    bool fConnectionDirect = true;
    QString fConnectionDLL;
    bool fInThread = false;
    TLumDatabase* fInheritedFrom = nullptr;
    QString fFieldPass;
    std::unique_ptr<TLumDump> UniDump;
};
