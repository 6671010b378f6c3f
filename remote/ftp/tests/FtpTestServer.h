#pragma once
// The loopback test servers the CTest fixtures start (scripts/servers/): where they listen
// and how to log in, read from the "endpoint" file each one writes into its state folder.
// A server whose program is missing on this machine leaves "unavailable" instead, with the
// reason; its tests are skipped (CI installs every server, and there a missing one fails
// the fixture).

#include "remote/ftp/FtpOptions.h"

#include <QString>
#include <optional>

struct FtpTestServer {
    QString name;
    QString host;
    int port = 0;
    int tlsPort = 0;      // TLS required before USER (pyftpdlib only)
    int hostilePort = 0;  // the misbehaving server (pyftpdlib only)
    QString user;
    QString password;
    QString caFile;
    QString root;         // the served folder on this machine
    QString home;         // the folder tests work in, as the server names it
    bool machineListing = false;

    // Nothing when the fixture has not started the server.
    static std::optional<FtpTestServer> Load(const QString& name);
    // Why the fixture could not start the server here; empty when it was not asked to.
    static QString Unavailable(const QString& name);
    FtpOptions Options(bool tls, bool passive) const;
};

// Declares `var`, the server `name`; skips the test when the server cannot run on this
// machine and fails it when the fixture did not run at all.
#define FTP_TEST_SERVER(var, name)                                                                   \
    const std::optional<FtpTestServer> var = FtpTestServer::Load(name);                              \
    if (!var) {                                                                                      \
        if (const QString why = FtpTestServer::Unavailable(name); !why.isEmpty())                    \
            GTEST_SKIP() << (name).toStdString() << " is not available here: " << why.toStdString(); \
        FAIL() << "no " << (name).toStdString() << " endpoint: run the tests through ctest, whose fixture starts the server"; \
    }
