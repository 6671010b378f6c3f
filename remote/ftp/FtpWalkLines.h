#pragma once
// The lines of a folder listing as a walk through a remote folder tree reads them: which
// entries it visits, in which order, and which names it refuses. A server is free to list
// anything; a name that would leave the local target folder or split a command is never
// used, but it is not passed over in silence either: the user hears which entries were
// left on the server.

#include "remote/ftp/FtpListing.h"

#include <QString>
#include <QStringList>

struct FtpWalkLine {
    enum Kind {
        Entry,    // a usable entry: `info` holds it
        Skip,     // no entry at all ("total 12", blank lines, "." and "..")
        Refused,  // an entry whose name cannot be used: `refusedName` shows it
    };
    Kind kind = Skip;
    TftpInfo info;
    QString refusedName;
};

FtpWalkLine ReadWalkLine(const QString& line);

// The lines in the order a walk takes them: sorted without regard to case, last first.
QStringList WalkOrder(QStringList lines);

// A name from outside made fit to be shown in a message: control characters (CR, LF, ESC,
// NUL...) appear as "\xNN" instead of breaking or recolouring the text.
QString PrintableRemoteName(const QString& name);
