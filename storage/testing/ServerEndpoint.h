#pragma once
// Where the loopback database servers the CTest fixtures started (scripts/servers/) can be
// reached: each fixture writes its endpoint into <build>/servers/<name>. A test target that
// includes this defines TALDRIX_SERVER_STATE (and TALDRIX_SERVER_SCRIPTS to run a script).

#include <QFile>
#include <QString>
#include <QTextStream>

// What a server fixture wrote into its state folder: key=value lines, the password apart.
struct ServerEndpoint {
    QString host;
    int port = 0;
    QString login;
    QString password;
    QString database;
    QString ca;
    QString otherCa;
    QString lock;  // Firebird: the lock folder in-process access shares
    QString state;
    QString error;  // why the endpoint could not be read
};

#ifdef TALDRIX_SERVER_SCRIPTS
inline QString ServerScript(const char* server)
{
    return QStringLiteral(TALDRIX_SERVER_SCRIPTS "/") + QString::fromLatin1(server) + QStringLiteral(".sh");
}
#endif

inline ServerEndpoint ReadEndpoint(const QString& server)
{
    ServerEndpoint e;
    e.state = QStringLiteral(TALDRIX_SERVER_STATE "/") + server;
    QFile f(e.state + QStringLiteral("/endpoint"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        e.error = QStringLiteral("no endpoint in %1: the server fixture did not run").arg(e.state);
        return e;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == u"host")
            e.host = value;
        else if (key == u"port")
            e.port = value.toInt();
        else if (key == u"login")
            e.login = value;
        else if (key == u"database")
            e.database = value;
        else if (key == u"ca")
            e.ca = value;
        else if (key == u"other_ca")
            e.otherCa = value;
        else if (key == u"lock")
            e.lock = value;
    }
    QFile pw(e.state + QStringLiteral("/password"));
    if (pw.open(QIODevice::ReadOnly))
        e.password = QString::fromUtf8(pw.readAll());
    return e;
}

// The engine opened in-process keeps its locks in the folder FIREBIRD_LOCK names; every
// connection of the process must use the fixture's, set before the first one.
inline void UseFirebirdLock(const ServerEndpoint& e)
{
    if (!e.lock.isEmpty())
        qputenv("FIREBIRD_LOCK", e.lock.toLocal8Bit());
}
