/*
 * Holds the parameters of one connection and turns them into what the connect needs. Both
 * parameter constructors and the copy end in Normalise(), which trims the texts and derives the
 * engine name and the database name from them. QtDriverName() chooses by that derived engine name,
 * while Link(), descPath() and SameDatabase() work on the stored texts. The setters assign their
 * fields without normalising again.
 */
#include "storage/database/LumDatabasesConnection.h"

#include "storage/BlankText.h"
#include "storage/database/LumSqlDialect.h"

TLumDatabasesConnection::TLumDatabasesConnection(const QString& lProtocol, const QString& lDatabase, const QString& lPass)
    : fProtocol(lProtocol), fPass(lPass), fDatabase(lDatabase)
{
    Normalise();
}

TLumDatabasesConnection::TLumDatabasesConnection(const QString& lProtocol, const QString& lHost, int lPort,
                                                 const QString& lLogin, const QString& lPass, const QString& lDatabase)
    : fProtocol(lProtocol), fHost(lHost), fLogin(lLogin), fPass(lPass), fDatabase(lDatabase), fPort(lPort)
{
    Normalise();
}

// fDBProtocol and fDBName are not in the list because Normalise() derives both again from the
// copied texts.
TLumDatabasesConnection::TLumDatabasesConnection(const TLumDatabasesConnection& lO)
    : fProtocol(lO.fProtocol),
      fHost(lO.fHost),
      fLogin(lO.fLogin),
      fPass(lO.fPass),
      fDatabase(lO.fDatabase),
      fPort(lO.fPort),
      fSSLCaCert(lO.fSSLCaCert),
      fSSLCert(lO.fSSLCert),
      fSSLChipherList(lO.fSSLChipherList),
      fSSLKey(lO.fSSLKey),
      fMySQLTableType(lO.fMySQLTableType),
      fMySQLCodeChars(lO.fMySQLCodeChars),
      FCommandTimeout(lO.FCommandTimeout)
{
    Normalise();
}

void TLumDatabasesConnection::setSSL(const QString& caCert, const QString& cert, const QString& cipherList,
                                     const QString& key)
{
    fSSLCaCert = caCert;
    fSSLCert = cert;
    fSSLChipherList = cipherList;
    fSSLKey = key;
}

// The trims come first: the engine name, the test for an empty database and fDBName all read the
// trimmed texts.
void TLumDatabasesConnection::Normalise()
{
    fMySQLTableType = QStringLiteral("InnoDB");
    // "utf8" on MySQL is the three-byte form that cannot hold characters outside the BMP.
    fMySQLCodeChars = QStringLiteral("utf8mb4");
    fProtocol = TrimBlanks(fProtocol);
    fDatabase = TrimBlanks(fDatabase);
    fLogin = TrimBlanks(fLogin);
    fPass = TrimBlanks(fPass);
    fHost = TrimBlanks(fHost);
    fDBProtocol = LumSql::NormaliseProtocol(fProtocol);
    // An SQLite path that came in as the host becomes the database: host "/data/a.db" with no
    // database gives fDatabase "/data/a.db" and an empty host.
    if (fDBProtocol == QLatin1String("sqlite") && !fHost.isEmpty() && fDatabase.isEmpty()) {
        fDatabase = fHost;
        fHost.clear();
    }
    // Taken after the move above, so an SQLite path given as the host is seen here too.
    fDBName = fDatabase;
}

QString TLumDatabasesConnection::Link() const
{
    const QString sep = QStringLiteral("@#");
    return fProtocol + sep + fDatabase + sep + fLogin + sep + fPass + sep + fHost + sep + QString::number(fPort);
}

QString TLumDatabasesConnection::descPath() const
{
    QString out = QStringLiteral("Baza: ") + fProtocol + QStringLiteral("::");
    if (!fHost.isEmpty())
        out += fHost + u'/';
    // The later of the two separators wins, so "C:\data/a.db" shows "a.db". With neither,
    // lastIndexOf gives -1 and mid(0) keeps the whole name.
    const qsizetype slash = qMax(fDatabase.lastIndexOf(u'/'), fDatabase.lastIndexOf(u'\\'));
    return out + fDatabase.mid(slash + 1);
}

bool TLumDatabasesConnection::SameDatabase(const TLumDatabasesConnection& other) const
{
    const QString a = Link();
    const QString b = other.Link();
    const QString prefix = QStringLiteral("sqlite@");
    if (a.startsWith(prefix) && b.startsWith(prefix)) {
        // The path runs to the separator that follows it; a path holding "@#" compares whole.
        return fDatabase == other.fDatabase;
    }
    return a == b;
}

QString TLumDatabasesConnection::QtDriverName() const
{
    static const struct {
        const char* engine;
        const char* driver;
    } drivers[] = {{"sqlite", "QSQLITE"}, {"mysql", "QMYSQL"}, {"postgresql", "QPSQL"},
                   {"mssql", "QODBC"},    {"firebird", "QIBASE"}, {"oracle", "QOCI"}};
    // The table is matched on the normalised engine name, so the spelling the caller used does not
    // matter once it is normalised.
    for (const auto& d : drivers)
        if (fDBProtocol == QLatin1String(d.engine))
            return QString::fromLatin1(d.driver);
    return fDBProtocol;
}

namespace {
// A value inside an ODBC connection string, braced so ";" and "}" in it stay its own.
QString odbcValue(QString v) { return u'{' + v.replace(u'}', QLatin1String("}}")) + u'}'; }
}  // namespace

QString TLumDatabasesConnection::OdbcConnectionString() const
{
    QString cs = QStringLiteral("DRIVER={FreeTDS};SERVER=") + odbcValue(fHost) + u';';
    // A port of 0 or less is left out of the string, and the driver then uses its own default.
    if (fPort > 0)
        cs += QStringLiteral("PORT=%1;").arg(fPort);
    if (!fDatabase.isEmpty())
        cs += QStringLiteral("DATABASE=") + odbcValue(fDatabase) + u';';
    cs += QStringLiteral("ClientCharset=UTF-8;");
    // One of the two being filled is enough for a login by UID and PWD, with the other sent as an
    // empty braced value.
    if (fLogin.isEmpty() && fPass.isEmpty())
        cs += QStringLiteral("Trusted_Connection=yes;");
    else
        cs += QStringLiteral("UID=") + odbcValue(fLogin) + QStringLiteral(";PWD=") + odbcValue(fPass) + u';';
    return cs;
}
