#pragma once
// What the tests that start the program itself share: its environment and whether it has
// begun to catch a termination request.

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <csignal>

// Offscreen, with user and settings folders of the test's own.
inline QProcessEnvironment programEnvironment(const QString& userDir, const QString& configDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALDRIX_USER_DIR"), userDir);
    env.insert(QStringLiteral("TALDRIX_CONFIG_DIR"), configDir);
    return env;
}

// Whether the process catches SIGTERM: from then on a request waits in the program's pipe
// until its event loop runs, however far its start has come.
inline bool catchesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}
