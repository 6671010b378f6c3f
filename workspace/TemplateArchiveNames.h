#pragma once
// Judging the names of archive entries before anything is written: a name from an archive
// becomes a path below the target folder, or it is refused with the reason.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ArchiveEntryPath {
    QStringList components;  // never empty, ".", ".." or holding a separator
    bool folder = false;     // the name ends with a separator
    QString refusal;         // why the name is refused, in Polish; empty when accepted
    QString relative() const { return components.join(QLatin1Char('/')); }
};

// raw: the name's bytes as stored; decoded: the same name as text. "\" separates folders
// as "/" does, "." components are dropped; absolute names, drive letters, "..", empty
// components and control characters (NUL among them) are refused.
ArchiveEntryPath NormaliseArchiveName(const QByteArray& raw, const QString& decoded);

// The name for messages: as decoded, with control characters written as \xNN so a hostile
// name cannot break the line it is shown in.
QString DisplayArchiveName(const QByteArray& raw, const QString& decoded);
