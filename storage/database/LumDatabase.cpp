#include "storage/database/LumDatabase.h"

#include "storage/BlankText.h"
#include "storage/database/LumDump.h"
#include "storage/database/LumSqlCipherDriver.h"
#include "storage/database/LumTablesInfoCache.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QCoreApplication>
#include <QSqlDriver>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <ibase.h>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace LumSql;

namespace {

// The databases whose log handler runs on this thread: they refuse every use until it returns.
thread_local std::vector<const TLumDatabase*> t_logging;

struct LoggingScope {
    explicit LoggingScope(const TLumDatabase* db) { t_logging.push_back(db); }
    ~LoggingScope() { t_logging.pop_back(); }
};

bool inOwnLogHandler(const TLumDatabase* db)
{
    return std::find(t_logging.begin(), t_logging.end(), db) != t_logging.end();
}

// Seconds a SQLite file waits for another connection's lock before giving up.
constexpr int kCommandTimeoutSeconds = 15;

QString openError(const QSqlDatabase& db)
{
    const QSqlError e = db.lastError();
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.isEmpty() ? QStringLiteral("The database could not be opened") : t;
}

// The SQLite files this process has open, with how many connections each through the
// system engine (plain files) and through the encrypting one. A new password replaces the
// file, which another connection still working on the old one would not see. And the two
// engines keep their file locks apart: within one process neither sees the other's, and
// either closing the file drops the other's locks; so a file is open through one of them
// at a time.
struct TOpenFile {
    int plain = 0;
    int encrypted = 0;
};
QMutex g_openFilesMutex;
QHash<QString, TOpenFile> g_openFiles;

QString fileKey(const QString& path)
{
    // The folder's real path: the same before and after the file is made.
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// The file name of the client library the engine's driver loaded ("libpq.so.5"): the
// first loaded object whose name begins with one of the engine's library names.
QString clientLibrary(TEngine engine)
{
    std::vector<const char*> stems;
    switch (engine) {
    case TEngine::MySQL:
        stems = {"libmariadb.so", "libmysqlclient.so"};
        break;
    case TEngine::PostgreSQL:
        stems = {"libpq.so"};
        break;
    case TEngine::Firebird:
        stems = {"libfbclient.so"};
        break;
    case TEngine::MSSQL:
        // The ODBC driver that speaks to the server, else the driver manager.
        stems = {"libtdsodbc.so", "libmsodbcsql", "libodbc.so"};
        break;
    default:
        return QString();
    }
    for (const char* stem : stems) {
        struct Search {
            const char* stem;
            QString found;
        } search{stem, {}};
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto* s = static_cast<Search*>(data);
                const char* name = info->dlpi_name;
                if (!name || !*name)
                    return 0;
                const char* slash = std::strrchr(name, '/');
                const char* base = slash ? slash + 1 : name;
                if (std::strncmp(base, s->stem, std::strlen(s->stem)) != 0)
                    return 0;
                s->found = QString::fromLocal8Bit(base);
                return 1;
            },
            &search);
        if (!search.found.isEmpty())
            return search.found;
    }
    return QString();
}

}  // namespace

// ---- class-level ----

QString TLumDatabase::Version() { return QStringLiteral("LumDatabases 13.12.27"); }

bool TLumDatabase::SQLitePasswordSupport() { return true; }

QStringList& TLumDatabase::Protocols(QStringList& L)
{
    L << QStringLiteral("MySQL") << QStringLiteral("MariaDB") << QStringLiteral("MSSQL") << QStringLiteral("Firebird")
      << QStringLiteral("PostgreSQL");
    return L;
}

QString TLumDatabase::Protocols()
{
    QStringList l;
    Protocols(l);
    QString out;
    for (const QString& p : l)
        out += p + u'\n';
    return out;
}

bool TLumDatabase::LumDBLoaded(const TLumDatabase* LumDB, bool) { return LumDB != nullptr; }

TLumDatabase* TLumDatabase::EmptyDB()
{
    static TLumDatabase empty{EmptyTag{}};
    return &empty;
}

// ---- life ----

TLumDatabase::TLumDatabase(EmptyTag)
    : fCDB(std::make_unique<TLumDatabasesConnection>(QString(), QString(), QString())),
      fTablesCache(std::make_unique<TLumTablesInfoCache>(this))
{
}

TLumDatabase::TLumDatabase(const TLumDatabasesConnection& uCDB)
    : fCDB(std::make_unique<TLumDatabasesConnection>(uCDB)),
      FEngine(EngineOf(fCDB->DBProtocol())),
      fTablesCache(std::make_unique<TLumTablesInfoCache>(this))
{
    try {
        Connect();
    } catch (...) {
        dropConnection();
        throw;
    }
    UniDump = std::make_unique<TLumDump>(this);
}

std::unique_ptr<TLumDatabase> TLumDatabase::CreateSQLite(const QString& fDB, const QString& fPass)
{
    return std::make_unique<TLumDatabase>(TLumDatabasesConnection(QStringLiteral("sqlite"), fDB, fPass));
}

std::unique_ptr<TLumDatabase> TLumDatabase::CreateRemote(const QString& lProtocol, const QString& lHost, int lPort,
                                                         const QString& lLogin, const QString& lPass, const QString& lDB)
{
    return std::make_unique<TLumDatabase>(TLumDatabasesConnection(lProtocol, lHost, lPort, lLogin, lPass, lDB));
}

TLumDatabase::~TLumDatabase() { dropConnection(); }

void TLumDatabase::dropConnection()
{
    if (!FOpenFile.isEmpty()) {
        QMutexLocker lock(&g_openFilesMutex);
        TOpenFile& f = g_openFiles[FOpenFile];
        --(FOpenEncrypted ? f.encrypted : f.plain);
        if (f.plain <= 0 && f.encrypted <= 0)
            g_openFiles.remove(FOpenFile);
        FOpenFile.clear();
    }
    if (FConnectionName.isEmpty())
        return;
    if (FConn.isOpen())
        FConn.close();
    FConn = QSqlDatabase();
    QSqlDatabase::removeDatabase(FConnectionName);
    FConnectionName.clear();
}

void TLumDatabase::Connect()
{
    static std::atomic<int> counter{0};
    QString driver = fCDB->QtDriverName();
    // A password asks for the encrypting engine; plain files stay with the system one.
    if (FEngine == TEngine::SQLite && !fCDB->Pass().isEmpty()) {
        TLumSqlCipherDriver::Register();
        driver = TLumSqlCipherDriver::DriverName();
    }
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EDatabaseError(QStringLiteral("The database driver %1 is not available").arg(driver));
    FConnectionName = QStringLiteral("taldrix-db-%1").arg(counter.fetch_add(1));
    FConn = QSqlDatabase::addDatabase(driver, FConnectionName);
    if (FEngine == TEngine::SQLite)
        openSqlite();
    else
        openServer();
}

void TLumDatabase::openSqlite()
{
    const bool encrypted = !fCDB->Pass().isEmpty();
    {
        const QString key = fileKey(fCDB->Database());
        QMutexLocker lock(&g_openFilesMutex);
        TOpenFile f = g_openFiles.value(key);
        if ((encrypted ? f.plain : f.encrypted) > 0)
            throw EDatabaseError(
                (encrypted ? QStringLiteral("Baza danych %1 jest już otwarta w tym programie bez hasła: zamknij ją "
                                            "przed otwarciem z hasłem")
                           : QStringLiteral("Baza danych %1 jest już otwarta w tym programie z hasłem: zamknij ją "
                                            "przed otwarciem bez hasła"))
                    .arg(QFileInfo(fCDB->Database()).fileName()));
        ++(encrypted ? f.encrypted : f.plain);
        g_openFiles.insert(key, f);
        FOpenFile = key;
        FOpenEncrypted = encrypted;
    }
    FConn.setDatabaseName(fCDB->Database());
    if (encrypted) {
        FConn.setPassword(fCDB->Pass());
        if (!FConn.open())
            throw EDatabaseError(openError(FConn));
        fConnectionEncrypted = TLumSqlCipherDriver::CipherName();
    } else {
        if (!FConn.open())
            throw EDatabaseError(openError(FConn));
        sqlite3* h = sqliteHandle();
        if (!h)
            throw EDatabaseError(QStringLiteral("The SQLite driver gives no connection handle"));
        // Another connection writing (a second instance, a clone) is waited for, not reported.
        sqlite3_busy_timeout(h, kCommandTimeoutSeconds * 1000);
        // SQLite opens lazily: read the schema now, so a file that is no database fails here.
        QSqlQuery probe(FConn);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError e = probe.lastError();
            // An encrypted file reads as noise without its password.
            if ((sqlite3_errcode(h) & 0xff) == SQLITE_NOTADB)
                throw EDatabaseError(QStringLiteral("Nie można otworzyć bazy danych %1: plik jest zaszyfrowany "
                                                    "(podaj hasło) albo nie jest bazą danych SQLite")
                                         .arg(QFileInfo(fCDB->Database()).fileName()));
            throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText());
        }
    }
}

void TLumDatabase::openServer()
{
    const TLumDatabasesConnection& p = *fCDB;
    // Without a bound for statements the connect keeps one all the same: a server that
    // does not answer at all is told within that time.
    const int seconds = p.CommandTimeout();
    const QString timeout = QString::number(seconds > 0 ? seconds : kCommandTimeoutSeconds);
    switch (FEngine) {
    case TEngine::MSSQL:
        FConn.setDatabaseName(p.OdbcConnectionString());
        FConn.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=") + timeout);
        break;
    case TEngine::Firebird: {
        QString name = p.Database();
        if (!p.Host().isEmpty())
            name = p.Host() + (p.Port() > 0 ? QStringLiteral("/%1").arg(p.Port()) : QString()) + u':' + name;
        FConn.setDatabaseName(name);
        FConn.setUserName(p.Login());
        FConn.setPassword(p.Pass());
        FConn.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        break;
    }
    default: {
        FConn.setHostName(p.Host());
        if (p.Port() > 0)
            FConn.setPort(p.Port());
        FConn.setUserName(p.Login());
        FConn.setPassword(p.Pass());
        if (!p.Database().isEmpty())
            FConn.setDatabaseName(p.Database());
        if (FEngine == TEngine::MySQL) {
            // Rows found count as affected, changed or not: a write that matched its row
            // is told apart from one that matched none.
            QString options = QStringLiteral("CLIENT_FOUND_ROWS;MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeout);
            if (seconds > 0)
                options += QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1").arg(timeout);
            if (!p.SSLCaCert().isEmpty()) {
                // With a certificate authority the client checks the server's certificate
                // against it. An empty setting is left out: given as an empty file name
                // the client would try to read it and fail the connect.
                options += QStringLiteral(";SSL_CA=") + p.SSLCaCert();
                if (!p.SSLCert().isEmpty())
                    options += QStringLiteral(";SSL_CERT=") + p.SSLCert();
                if (!p.SSLKey().isEmpty())
                    options += QStringLiteral(";SSL_KEY=") + p.SSLKey();
                if (!p.SSLChipherList().isEmpty())
                    options += QStringLiteral(";SSL_CIPHER=") + p.SSLChipherList();
            }
            FConn.setConnectOptions(options);
        } else if (FEngine == TEngine::PostgreSQL) {
            // The same bound as on the other engines for a statement, not only for the connect:
            // a statement waiting on another session's lock would otherwise hang the caller.
            FConn.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2'")
                                        .arg(timeout)
                                        .arg(seconds * 1000));
        }
        break;
    }
    }
    // Every server is reached through its client library, loaded by its Qt driver: there
    // is no other way to fall back to, so a refused handshake is simply the error. MySQL
    // gets a second try on the same way, as a busy server may refuse once.
    bool open = FConn.open();
    if (!open && FEngine == TEngine::MySQL)
        open = FConn.open();
    if (!open)
        throw EDatabaseError(openError(FConn));
    fConnectionDirect = false;
    fConnectionDLL = clientLibrary(FEngine);
    sessionSettings();
}

void TLumDatabase::sessionSettings()
{
    if (FEngine == TEngine::Firebird) {
        try {
            FSessionId = GetValue(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), QStringLiteral("0"))
                             .toLongLong();
        } catch (const EDatabaseError&) {
        }
    } else if (FEngine == TEngine::PostgreSQL) {
        ExecSQLInline(QStringLiteral("SET CLIENT_ENCODING TO 'UTF8'"));
        try {
            FSessionId = GetValue(QStringLiteral("SELECT pg_backend_pid()"), QStringLiteral("0")).toLongLong();
        } catch (const EDatabaseError&) {
        }
    } else if (FEngine == TEngine::MySQL) {
        try {
            FSessionId = GetValue(QStringLiteral("SELECT CONNECTION_ID()"), QStringLiteral("0")).toLongLong();
        } catch (const EDatabaseError&) {
        }
        // Settings for this session only; a server that refuses them still serves.
        try {
            ExecSQLInline(QStringLiteral("SET NAMES ") + fCDB->MySQLCodeChars());
        } catch (const EDatabaseError&) {
        }
        try {
            ExecSQLInline(QStringLiteral("SET SESSION binlog_format = 'MIXED'"));
        } catch (const EDatabaseError&) {
        }
        try {
            fMySQL_MAX_ALLOWED_PACKET =
                GetValue(QStringLiteral("SHOW VARIABLES LIKE 'max_allowed%'"), QStringLiteral("0"), 1).toLongLong();
        } catch (const EDatabaseError&) {
        }
    }
}

// A server connection lost and not yet opened again still counts: its next statement
// opens it or raises, never answers as if the database were empty.
bool TLumDatabase::hasConnection() const
{
    return !FConnectionName.isEmpty() && FConn.isValid() && (FConn.isOpen() || FEngine != TEngine::SQLite);
}

void TLumDatabase::ensureOpen()
{
    if (FConnectionName.isEmpty() || FConn.isOpen())
        return;
    if (!FConn.open())
        throw EDatabaseError(openError(FConn));
    FPlatformTransaction = false;
    sessionSettings();
}

TLumSqlCipherDriver* TLumDatabase::cipherDriver() const
{
    if (FEngine != TEngine::SQLite || !FConn.isValid())
        return nullptr;
    return dynamic_cast<TLumSqlCipherDriver*>(FConn.driver());
}

sqlite3* TLumDatabase::sqliteHandle() const
{
    if (FEngine != TEngine::SQLite || !FConn.isValid() || !FConn.driver())
        return nullptr;
    const QVariant v = FConn.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

void TLumDatabase::reconnectServer()
{
    // A file database cannot lose its connection; a server's is opened anew.
    if (FEngine == TEngine::SQLite || FConnectionName.isEmpty())
        return;
    FConn.close();
    FPlatformTransaction = false;
    // A server that is not back yet is tried again by the next statement.
    try {
        ensureOpen();
    } catch (const EDatabaseError&) {
    }
}

std::unique_ptr<TLumDatabase> TLumDatabase::CloneDB(bool setThread)
{
    auto clone = std::make_unique<TLumDatabase>(*fCDB);
    clone->fOnLog = fOnLog;
    clone->fOnTrigger = fOnTrigger;
    clone->fInheritedFrom = this;
    clone->fFieldPass = fFieldPass;
    clone->fInThread = setThread;
    return clone;
}

void TLumDatabase::Interrupt()
{
    switch (FEngine) {
    case TEngine::SQLite:
        if (sqlite3* h = sqliteHandle())
            sqlite3_interrupt(h);
        else if (auto* cipher = cipherDriver())
            cipher->Interrupt();
        break;
    case TEngine::MySQL:
    case TEngine::PostgreSQL: {
        const qint64 session = FSessionId.load();
        if (session <= 0)
            return;
        // The statement's own connection waits for its answer: the stop goes on another.
        try {
            TLumDatabase other(*fCDB);
            other.ExecSQLInline(FEngine == TEngine::MySQL
                                    ? QStringLiteral("KILL QUERY %1").arg(session)
                                    : QStringLiteral("SELECT pg_cancel_backend(%1)").arg(session));
        } catch (const EDatabaseError&) {
        }
        break;
    }
    case TEngine::Firebird: {
        using Cancel = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, ISC_USHORT);
        static const auto cancel = [] {
            void* lib = dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_NOLOAD);
            return lib ? reinterpret_cast<Cancel>(dlsym(lib, "fb_cancel_operation")) : nullptr;
        }();
        if (!cancel || !FConn.isValid() || !FConn.driver())
            return;
        const QVariant h = FConn.driver()->handle();
        if (!h.isValid() || h.metaType().sizeOf() != sizeof(isc_db_handle))
            return;
        isc_db_handle db = *static_cast<const isc_db_handle*>(h.constData());
        ISC_STATUS status[20] = {};
        cancel(status, &db, fb_cancel_raise);
        break;
    }
    default:
        break;
    }
}

bool TLumDatabase::Check(const TLumDatabasesConnection& uCDB) const { return fCDB->SameDatabase(uCDB); }

bool TLumDatabase::ConnectionActive(bool) const { return hasConnection() && FConn.isOpen(); }

void TLumDatabase::Ping(bool resumeConnection)
{
    if (hasConnection() || resumeConnection)
        GetTable(QStringLiteral("SELECT 2+2"));
}

bool TLumDatabase::SQLiteChangePassword(const QString& S)
{
    if (FEngine != TEngine::SQLite || !hasConnection())
        return false;
    const QString newPass = TrimBlanks(S);
    const QString path = fCDB->Database();
    if (newPass == fCDB->Pass())
        return true;
    TLumBusyHold<TLumDatabase> hold(*this, QStringLiteral("SQLiteChangePassword"));
    if (platformInTransaction())
        throw EDatabaseError(QStringLiteral("Nie można zmienić hasła bazy danych w trakcie transakcji"));
    {
        QMutexLocker lock(&g_openFilesMutex);
        const TOpenFile f = g_openFiles.value(FOpenFile);
        if (f.plain + f.encrypted > 1)
            throw EDatabaseError(QStringLiteral("Baza danych %1 jest otwarta także w innym połączeniu: hasło nie "
                                                "zostało zmienione")
                                     .arg(QFileInfo(path).fileName()));
    }
    // The file is written anew beside the old one and takes its place only when whole and
    // read back: a failure at any step leaves the old file and its password as they were.
    const QString target = QFileInfo(path).dir().filePath(
        QStringLiteral(".%1.taldrix-rekey-%2").arg(QFileInfo(path).fileName()).arg(QCoreApplication::applicationPid()));
    bool busy = false;
    const QString failure =
        TLumSqlCipherDriver::CopyWithKey(path, fCDB->Pass().toUtf8(), target, newPass.toUtf8(), &busy);
    if (!failure.isEmpty()) {
        Log(QStringLiteral("***ERROR: SQLiteChangePassword [") + failure + u']', 0);
        throw EDatabaseError(busy ? failure + QStringLiteral(": hasło nie zostało zmienione") : failure);
    }
    QFile::setPermissions(target, QFile::permissions(path));
    // The connection lets go of the old file before it is replaced, and opens the new one
    // with the new password; should that fail, the old file comes back.
    const QString oldPass = fCDB->Pass();
    dropConnection();
    const QByteArray local = QFile::encodeName(path);
    const QByteArray backup = QFile::encodeName(target + QStringLiteral(".old"));
    ::unlink(backup.constData());
    // Changes another program still keeps in the write-ahead log belong to the old file.
    const bool pendingLog = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    const bool replaced = !pendingLog && ::link(local.constData(), backup.constData()) == 0 &&
                          ::rename(QFile::encodeName(target).constData(), local.constData()) == 0;
    if (!replaced) {
        QFile::remove(target);
        ::unlink(backup.constData());
        Connect();
        throw EDatabaseError(
            (pendingLog ? QStringLiteral("Plik bazy danych %1 jest używany przez inne połączenie: hasło nie zostało "
                                         "zmienione")
                        : QStringLiteral("Nie można zastąpić pliku bazy danych %1: hasło nie zostało zmienione"))
                .arg(QFileInfo(path).fileName()));
    }
    fCDB->setPass(newPass);
    fConnectionEncrypted.clear();
    try {
        Connect();
    } catch (const EDatabaseError&) {
        ::rename(backup.constData(), local.constData());
        fCDB->setPass(oldPass);
        Connect();
        throw;
    }
    ::unlink(backup.constData());
    fQueriesCache.Clear();
    dropStructure();
    return true;
}

void TLumDatabase::SetBlock(bool lStan)
{
    if (lStan)
        Lock(QString());
    else
        Unlock();
}

void TLumDatabase::ClearCachedQuery(int ID)
{
    if (ID < 0)
        fQueriesCache.Clear();
    else
        fQueriesCache.DeleteID(ID);
}

void TLumDatabase::Lock(const QString& reason)
{
    if (inOwnLogHandler(this))
        throw EDatabaseError(QStringLiteral("The statement log handler cannot use the database whose statements it logs"));
    FLock.Lock(reason);
}

void TLumDatabase::Unlock() { FLock.Unlock(); }

void TLumDatabase::Log(const QString& S, int ms)
{
    if (!fOnLog)
        return;
    if (inOwnLogHandler(this))
        throw EDatabaseError(QStringLiteral("The statement log handler cannot use the database whose statements it logs"));
    LoggingScope scope(this);
    fOnLog(this, S, ms);
}

void TLumDatabase::Trigger(const QString& lowerText, int code, const QString& table, qint64 id, const QString& idName,
                           bool before)
{
    // Any change may touch rows a cached statement read, whichever table it names.
    if (!before && code != opBeginTransaction)
        fQueriesCache.Clear();
    if (!fOnTrigger)
        return;
    if (code == opUpdate || code == opDelete)
        id = TriggerId(lowerText, id);
    fOnTrigger(this, code, table, id, idName, before);
}

QString TLumDatabase::logText(const QString& text, const QVariantList& params) const
{
    return RenderForLog(FEngine, text, params);
}

QString TLumDatabase::LastQueryTimeS() const
{
    return QString::number(fLastQueryTime / 1000.0, 'f', 2) + QStringLiteral(" s");
}
