#pragma once
// The parameters of one database connection, normalised the same way however they came
// in: trimmed texts and one lower-case engine name that every dialect decision uses.

#include <QString>

class TLumDatabasesConnection {
public:
    // A file database (SQLite): the file path and its password.
    TLumDatabasesConnection(const QString& lProtocol, const QString& lDatabase, const QString& lPass);
    // A server database.
    TLumDatabasesConnection(const QString& lProtocol, const QString& lHost, int lPort, const QString& lLogin,
                            const QString& lPass, const QString& lDatabase);
    // Copies every parameter, then normalises again.
    TLumDatabasesConnection(const TLumDatabasesConnection& lO);
    TLumDatabasesConnection& operator=(const TLumDatabasesConnection&) = delete;

    const QString& Database() const { return fDatabase; }
    void setDatabase(const QString& v) { fDatabase = v; }
    const QString& Protocol() const { return fProtocol; }
    const QString& Host() const { return fHost; }
    const QString& Login() const { return fLogin; }
    void setLogin(const QString& v) { fLogin = v; }
    // Never shown or logged: only the connect itself reads it.
    const QString& Pass() const { return fPass; }
    void setPass(const QString& v) { fPass = v; }
    int Port() const { return fPort; }

    const QString& DBProtocol() const { return fDBProtocol; }
    const QString& DBName() const { return fDBName; }
    const QString& SSLCaCert() const { return fSSLCaCert; }
    const QString& SSLCert() const { return fSSLCert; }
    const QString& SSLChipherList() const { return fSSLChipherList; }
    const QString& SSLKey() const { return fSSLKey; }
    void setSSL(const QString& caCert, const QString& cert, const QString& cipherList, const QString& key);
    // Seconds a server statement may take before the engine ends it (also the connect's
    // bound); 0 lets a statement take as long as it needs.
    int CommandTimeout() const { return FCommandTimeout; }
    void setCommandTimeout(int Seconds) { FCommandTimeout = Seconds < 0 ? 0 : Seconds; }
    const QString& MySQLTableType() const { return fMySQLTableType; }
    const QString& MySQLCodeChars() const { return fMySQLCodeChars; }

    // The identity of a parameter set, for comparing two of them. It holds the password:
    // a key, never a text to show.
    QString Link() const;
    // "Baza: protocol::host/file" - a caption without secrets.
    QString descPath() const;
    // Whether `other` designates the same database (SQLite: the same file, whatever password).
    bool SameDatabase(const TLumDatabasesConnection& other) const;

    // The QtSql driver that serves the engine ("QSQLITE", "QMYSQL", "QPSQL", "QODBC" for SQL
    // Server, "QIBASE"); another engine's name is passed on and fails the connect.
    QString QtDriverName() const;
    // SQL Server through ODBC and FreeTDS; Windows authentication when login and password
    // are both empty. Holds the password: for the connect only.
    QString OdbcConnectionString() const;

private:
    void Normalise();

    QString fDBProtocol;
    QString fProtocol;
    QString fHost;
    QString fLogin;
    QString fPass;
    QString fDBName;
    QString fDatabase;
    int fPort = 0;
    QString fSSLCaCert;
    QString fSSLCert;
    QString fSSLChipherList;
    QString fSSLKey;
    QString fMySQLTableType;
    QString fMySQLCodeChars;
    int FCommandTimeout = 15;
};
