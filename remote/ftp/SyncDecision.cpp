#include "remote/ftp/SyncDecision.h"

#include <QDateTime>

SyncAction DecideSync(const SyncEntry& entry, qint64 offset, qint64 lastSync)
{
    if (!entry.remote)
        return entry.local ? SyncAction::Upload : SyncAction::Nothing;
    if (!entry.local)
        return SyncAction::Download;
    if (entry.remoteTime == 0)
        return SyncAction::Nothing;
    // The listed time stands for any moment of its unit, and the offset measured by the
    // probe is only as exact as the probe's own listed time: within that much of each other
    // the two copies count as equal. A file stamped with the remote time after a download
    // thus stays equal on later runs, however the measured offset moves within its unit.
    const qint64 tolerance = qMax<qint64>(1000, entry.remoteUnit);
    const qint64 localOnServer = entry.localTime - offset;
    const bool localNewer = localOnServer >= entry.remoteTime + tolerance;
    const bool remoteNewer = localOnServer <= entry.remoteTime - tolerance;
    const bool sizesDiffer = entry.localSize >= 0 && entry.remoteSize >= 0 && entry.localSize != entry.remoteSize;
    if (lastSync <= 0)
        return localNewer || remoteNewer || sizesDiffer ? SyncAction::Ask : SyncAction::Nothing;
    const bool remoteChanged = entry.remoteTime > lastSync;
    const bool localChanged = entry.localTime > lastSync + offset;
    // Taking either copy would silently drop the other side's edit.
    if (remoteChanged && localChanged && (localNewer || remoteNewer || sizesDiffer))
        return SyncAction::Ask;
    if (remoteNewer && remoteChanged)
        return SyncAction::Download;
    if (localNewer)
        return SyncAction::Upload;
    if (!sizesDiffer || remoteNewer)
        return SyncAction::Nothing;
    // Equal times, different content: the side that changed since the last run wins; when
    // neither claims a change there is no telling.
    if (remoteChanged)
        return SyncAction::Download;
    return localChanged ? SyncAction::Upload : SyncAction::Ask;
}

qint64 ListedTimeUnit(const TftpInfo& entry)
{
    if (!entry.dt.isValid())
        return 1000;
    if (entry.dt.timeSpec() == Qt::UTC)
        return entry.dt.time().msec() != 0 ? 1 : 1000;
    // A long listing shows the time of day for recent entries only; older ones give the day.
    if (entry.timeoryear.contains(QLatin1Char(':')) || entry.dt.time() != QTime(0, 0))
        return 60 * 1000;
    return 24 * 60 * 60 * 1000;
}

qint64 ListedTime(const TftpInfo& entry)
{
    return entry.dt.isValid() ? entry.dt.toMSecsSinceEpoch() : 0;
}

SyncClock ReadSyncClock(const QStringList& lines, const QString& probeName, const QString& markerName, qint64 probeSent)
{
    SyncClock clock;
    bool probeSeen = false;
    bool markerSeen = false;
    for (qsizetype i = lines.size() - 1; i >= 0 && !(probeSeen && markerSeen); --i) {
        TftpInfo entry;
        if (!ParseListLine(lines[i], entry) || entry.isdir)
            continue;
        if (!markerSeen && entry.name == markerName) {
            markerSeen = true;
            clock.lastSync = ListedTime(entry);
        } else if (!probeSeen && entry.name == probeName) {
            probeSeen = true;
            if (const qint64 dt = ListedTime(entry); dt > 0)
                clock.offset = probeSent - dt;
        }
    }
    return clock;
}

bool IsSkippedSyncName(const QString& name, bool isdir, bool local)
{
    if (name.endsWith(QLatin1String(".tx3"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".sy3"), Qt::CaseInsensitive))
        return true;
    if (name.startsWith(QLatin1Char('.')))
        return local || isdir;
    return false;
}
