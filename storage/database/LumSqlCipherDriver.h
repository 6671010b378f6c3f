#pragma once
// The Qt SQL driver for password-protected SQLite files: each page of the file is
// encrypted with AES-256 under a key drawn from the password (SQLCipher's format). It sits
// behind QSqlDatabase like the other engines' drivers, so the database layer runs the same
// statements, cursors and transactions on it; only the few places that reach into the
// engine itself (the cancel, the transaction state, a column's declared type) ask it here.
//
// The driver runs on its own copy of the SQLite engine, kept apart from the system one
// that serves plain files: none of its handles may ever be given to the other's functions,
// so handle() answers nothing.

#include <QSqlDriver>
#include <QSqlResult>
#include <QString>

struct TLumSqlCipherConnection;

class TLumSqlCipherDriver : public QSqlDriver {
public:
    // The name the driver is registered under with QSqlDatabase.
    static QString DriverName();
    // Registers the driver once; safe to call from any thread, any number of times.
    static void Register();
    // The cipher the files are written with, as ConnectionEncrypted reports it.
    static QString CipherName() { return QStringLiteral("AES256"); }

    // Copies the SQLite file Source (opened with OldKey, empty for a plain file) into the
    // new file Target encrypted under NewKey (plain when empty): schema, rows and the
    // user version. The source is held under an exclusive lock while it is read: another
    // connection that holds the file at that moment makes it fail at once (Busy set)
    // rather than wait. Answers the error text, empty on success; Target is removed on
    // failure.
    static QString CopyWithKey(const QString& Source, const QByteArray& OldKey, const QString& Target,
                               const QByteArray& NewKey, bool* Busy = nullptr);
    // Whether the file begins as a plain SQLite file does.
    static bool IsPlainSqliteFile(const QString& Path);

    TLumSqlCipherDriver();
    ~TLumSqlCipherDriver() override;

    bool hasFeature(DriverFeature f) const override;
    // db is the file, password the key; a missing file is created encrypted.
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString& tableName) const override;
    QSqlIndex primaryIndex(const QString& tableName) const override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;

    // Stops the running statement; callable from any thread.
    void Interrupt();
    // Whether a transaction is open on the connection.
    bool InTransaction() const;
    // The declared type of a result column of this driver's query, empty for an
    // expression or another driver's result.
    static QString DeclaredType(const QSqlResult* Result, int Column);
    // Where a result column of this driver's query comes from: its table and column (empty
    // for an expression), and whether that column is the table's whole primary key (or
    // its row id). False for another driver's result.
    struct ColumnOrigin {
        QString table;
        QString column;
        bool key = false;
    };
    static bool Origin(const QSqlResult* Result, int Column, ColumnOrigin& Out);

private:
    friend class TLumSqlCipherResult;
    TLumSqlCipherConnection* FConn = nullptr;
};
