#pragma once
// What a folder synchronisation does with one name found on either side: the decision is
// taken from the server's listing and the local file's time alone, so a run asks the server
// for nothing beyond one listing per folder.
//
// Times are milliseconds since the epoch. The server's listed times are on the server's
// clock as its listing reports them; `offset` is what to add to them to reach the local
// clock (measured by a probe file at the start of each run). A listed time is only as
// precise as the listing: whole seconds in a machine-readable listing, minutes (or days)
// in a long listing; the offset, measured from the probe's listed time, is no more exact.
// Two times within one such unit (a second at least) of each other count as equal, so a
// file stamped with the remote time after a download is left alone on later runs.

#include "remote/ftp/FtpListing.h"

#include <QString>
#include <QStringList>

enum class SyncAction {
    Nothing,
    Download,
    Upload,
    // Changed on both sides since the last run: the user chooses.
    Ask,
};

struct SyncEntry {
    bool local = false;
    qint64 localTime = 0;
    bool remote = false;
    qint64 remoteTime = 0;   // 0: the listing gives no usable time
    qint64 remoteUnit = 1000;  // how precise remoteTime is
    qint64 localSize = -1;     // -1: not known
    qint64 remoteSize = -1;
};

// `lastSync`: the listed time of this installation's marker (server clock), 0 when there is
// none yet. Without a marker there is no telling which side changed a file both sides have:
// any difference of time or size is the user's to settle (Ask), never taken silently. Two
// copies of equal time but different size differ too. A file whose remote time is unknown
// is left alone when both sides have it.
SyncAction DecideSync(const SyncEntry& entry, qint64 offset, qint64 lastSync);

// How precise the listed time of `entry` is, in milliseconds.
qint64 ListedTimeUnit(const TftpInfo& entry);

// The listed time in milliseconds, 0 when the listing gives none.
qint64 ListedTime(const TftpInfo& entry);

// What the probe's listing tells: the clock offset (local minus server, 0 when the probe is
// not listed or has no usable time) and the marker's listed time (0 without a marker).
struct SyncClock {
    qint64 offset = 0;
    qint64 lastSync = 0;
};
SyncClock ReadSyncClock(const QStringList& lines, const QString& probeName, const QString& markerName, qint64 probeSent);

// Entries a run never transfers: project files (".tx3") and markers (".sy3") on both sides,
// everything whose name begins with "." on the local side, and such folders on the server.
bool IsSkippedSyncName(const QString& name, bool isdir, bool local);
