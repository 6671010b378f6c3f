#pragma once
// Files of the loopback FTP servers' served folder, as the window tests make and read them,
// and the messages a test's fake services recorded, one per line.

#include "platform/testing/FakeAppServices.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <vector>

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Folders a test makes in the served folder, open to the server's own user (vsftpd works
// as "ftp", and deletes only where that user may write).
inline bool MakeServed(const QString& path)
{
    return QDir().mkpath(path) && ::chmod(QFile::encodeName(path).constData(), 0777) == 0;
}

// Every path under `folder`, relative to it, links not followed.
inline QStringList Tree(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

inline QString Dump(const std::vector<FakeAppServices::Message>& messages)
{
    QStringList lines;
    for (const auto& m : messages)
        lines << m.kind + QStringLiteral(": ") + m.body;
    return lines.join(QLatin1Char('\n'));
}
