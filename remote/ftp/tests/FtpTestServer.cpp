/*
 * Reads back what a fixture left in a server's state folder: "key=value" lines for a running
 * server, or a plain reason why it cannot run. Load turns the first into a struct, from which
 * Options fills the client settings. FTP_TEST_SERVER calls Load first and asks Unavailable only
 * when Load returns nothing.
 */
#include "FtpTestServer.h"

#include <QFile>
#include <QMap>

namespace {

QString StateFile(const QString& server, const char* file)
{
    return QStringLiteral(TALDRIX_SERVER_STATE "/") + server + QLatin1Char('/') + QLatin1String(file);
}

}  // namespace

QString FtpTestServer::Unavailable(const QString& name)
{
    QFile file(StateFile(name, "unavailable"));
    // A missing file and a blank one both give an empty string, which the macro reports as a
    // failure, not a skip.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

std::optional<FtpTestServer> FtpTestServer::Load(const QString& name)
{
    QFile file(StateFile(name, "endpoint"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QMap<QString, QString> values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Splits at the first '=', so "password=a=b" keeps "a=b"; lines with no '=' (-1) or an
        // empty key (0) are dropped.
        if (eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    FtpTestServer server;
    server.name = name;
    server.host = values.value(QStringLiteral("host"));
    // Absent or non-numeric ports become 0.
    server.port = values.value(QStringLiteral("port")).toInt();
    server.tlsPort = values.value(QStringLiteral("tls_port")).toInt();
    server.hostilePort = values.value(QStringLiteral("hostile_port")).toInt();
    server.user = values.value(QStringLiteral("user"));
    server.password = values.value(QStringLiteral("password"));
    server.caFile = values.value(QStringLiteral("ca"));
    server.root = values.value(QStringLiteral("root"));
    server.home = values.value(QStringLiteral("home"), QStringLiteral("/"));
    server.machineListing = values.value(QStringLiteral("mlsd")) == QLatin1String("1");
    return server;
}

FtpOptions FtpTestServer::Options(bool tls, bool passive) const
{
    FtpOptions options;
    options.host = host;
    options.port = port;
    options.user = user;
    options.password = password;
    options.tls = tls;
    options.passive = passive;
    options.caFile = caFile;
    return options;
}
