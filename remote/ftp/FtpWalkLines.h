#pragma once
// The lines of a folder listing as a walk through a remote folder tree reads them: which
// entries it visits, in which order, and which names it refuses. A server is free to list
// anything; a name that would leave the local target folder or split a command is never
// used, but it is not passed over in silence either: the user hears which entries were
// left on the server.

#include "remote/ftp/FtpListing.h"

#include <QSet>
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

// A walk never goes through a link on the server: a release folder linking to a shared
// one would otherwise lose the shared folder's content to a delete, and two links to "."
// would lead a download round in circles. Most servers' machine-readable listings show a
// link to a folder as the folder itself; then a long listing of the same folder names the
// links, and where neither can tell, a folder whose "unique" fact the walk has entered
// already is not entered again.

// Whether `lines` hold a folder entry that may be a link without saying so, so that a long
// listing has to tell.
bool NeedsLinkCheck(const QStringList& lines);

// The names a long listing shows as links ("l" in the mode column).
QSet<QString> LinkNames(const QStringList& longLines);

// Whether the walk must treat `entry` as a link and leave what it points to alone:
// listed as one, named among `linkNames`, or a folder whose unique fact is in `entered`.
bool IsWalkLink(const TftpInfo& entry, const QSet<QString>& linkNames, const QSet<QString>& entered);

// A name from outside made fit to be shown in a message: control characters (CR, LF, ESC,
// NUL...) appear as "\xNN" instead of breaking or recolouring the text.
QString PrintableRemoteName(const QString& name);
