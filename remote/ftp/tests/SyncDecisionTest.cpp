#include "remote/ftp/SyncDecision.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

constexpr qint64 S = 1000;
constexpr qint64 M = 60 * S;
constexpr qint64 T0 = 1700000000LL * S;  // a whole minute

const char* Name(SyncAction a)
{
    switch (a) {
    case SyncAction::Nothing: return "Nothing";
    case SyncAction::Download: return "Download";
    case SyncAction::Upload: return "Upload";
    case SyncAction::Ask: return "Ask";
    }
    return "?";
}

// Which side exists, both times, the marker, the offset and the listing's precision decide
// what happens to one file.
TEST(SyncDecision, TableOfSidesTimesAndMarker)
{
    const struct {
        const char* what;
        bool local;
        qint64 lt;
        bool remote;
        qint64 rt;  // as listed, server clock
        qint64 unit;
        qint64 offset;
        qint64 lastSync;  // marker as listed; 0 none
        SyncAction expected;
    } rows[] = {
        {"only local", true, T0, false, 0, S, 0, 0, SyncAction::Upload},
        {"only remote", false, 0, true, T0, S, 0, 0, SyncAction::Download},
        {"only remote, marker", false, 0, true, T0, S, 0, T0 + M, SyncAction::Download},
        {"equal", true, T0, true, T0, S, 0, 0, SyncAction::Nothing},
        {"equal, marker", true, T0, true, T0, S, 0, T0 - M, SyncAction::Nothing},
        {"first run: remote newer is asked", true, T0, true, T0 + M, S, 0, 0, SyncAction::Ask},
        {"first run: local newer is asked", true, T0 + M, true, T0, S, 0, 0, SyncAction::Ask},
        {"later run: remote changed after marker", true, T0, true, T0 + 2 * M, S, 0, T0 + M, SyncAction::Download},
        {"later run: remote newer but from before marker", true, T0, true, T0 + M, S, 0, T0 + 2 * M, SyncAction::Nothing},
        {"later run: local changed after marker", true, T0 + 3 * M, true, T0, S, 0, T0 + M, SyncAction::Upload},
        {"both changed since marker, local newer", true, T0 + 3 * M, true, T0 + 2 * M, S, 0, T0 + M, SyncAction::Ask},
        {"both changed since marker, remote newer", true, T0 + 2 * M, true, T0 + 3 * M, S, 0, T0 + M, SyncAction::Ask},
        {"both changed since marker, same time", true, T0 + 2 * M, true, T0 + 2 * M, S, 0, T0 + M, SyncAction::Nothing},
        // The offset brings the server's times to ours: a server two hours behind.
        {"server 2h behind, equal", true, T0 + 120 * M, true, T0, S, 120 * M, 0, SyncAction::Nothing},
        {"server 2h behind, local newer", true, T0 + 121 * M, true, T0, S, 120 * M, T0, SyncAction::Upload},
        {"server 2h behind, remote changed", true, T0 + 120 * M, true, T0 + 5 * M, S, 120 * M, T0 + M, SyncAction::Download},
        // A listed time stands for its whole unit (seconds here, minutes in a long listing).
        {"within the listed second", true, T0 + 999, true, T0, S, 0, 0, SyncAction::Nothing},
        {"past the listed second", true, T0 + S, true, T0, S, 0, T0, SyncAction::Upload},
        {"within the listed minute", true, T0 + 59 * S, true, T0, M, 0, 0, SyncAction::Nothing},
        {"past the listed minute", true, T0 + M, true, T0, M, 0, T0, SyncAction::Upload},
        {"millisecond listing, within a second", true, T0 + 999, true, T0, 1, 0, 0, SyncAction::Nothing},
        {"millisecond listing, a second apart", true, T0 + S, true, T0, 1, 0, T0, SyncAction::Upload},
        {"remote newer within the listed minute", true, T0 - 59 * S, true, T0, M, 0, T0 - 10 * M, SyncAction::Nothing},
        {"remote newer past the listed minute", true, T0 - M, true, T0, M, 0, T0 - 59 * S, SyncAction::Download},
        {"offset jitter below the unit, earlier", true, T0 + 300, true, T0, S, 700, T0 + M, SyncAction::Nothing},
        {"offset jitter below the unit, later", true, T0 + 700, true, T0, S, 300, T0 + M, SyncAction::Nothing},
        // Without a usable remote time nothing can be told: neither copy replaces the other.
        {"remote time unknown", true, T0, true, 0, S, 0, T0, SyncAction::Nothing},
        {"neither", false, 0, false, 0, S, 0, 0, SyncAction::Nothing},
    };
    for (const auto& row : rows) {
        SyncEntry e;
        e.local = row.local;
        e.localTime = row.lt;
        e.remote = row.remote;
        e.remoteTime = row.rt;
        e.remoteUnit = row.unit;
        EXPECT_STREQ(Name(DecideSync(e, row.offset, row.lastSync)), Name(row.expected)) << row.what;
    }
}

// Without a marker neither side can be taken for the changed one: any difference of time or
// size is asked about. Equal times with different sizes differ, with or without a marker;
// with one, the side changed since it wins.
TEST(SyncFirstConflict, DifferencesWithoutMarkerAreAskedAndSizesCount)
{
    const struct {
        const char* what;
        qint64 lt;
        qint64 rt;
        qint64 ls;
        qint64 rs;
        qint64 lastSync;
        SyncAction expected;
    } rows[] = {
        {"first run, same time, same size", T0, T0, 5, 5, 0, SyncAction::Nothing},
        {"first run, same time, other size", T0, T0, 5, 6, 0, SyncAction::Ask},
        {"first run, same time, size unknown", T0, T0, 5, -1, 0, SyncAction::Nothing},
        {"first run, local 2h old, server 1h old", T0 - 120 * M, T0 - 60 * M, 5, 5, 0, SyncAction::Ask},
        {"first run, local newer", T0, T0 - M, 5, 5, 0, SyncAction::Ask},
        {"marker, same time, other size, only remote changed", T0, T0 + 500, 5, 6, T0, SyncAction::Download},
        {"marker, same time, other size, only local changed", T0 + 500, T0, 5, 6, T0, SyncAction::Upload},
        {"marker, same time, other size, neither changed", T0 - 2 * M, T0 - 2 * M, 5, 6, T0, SyncAction::Ask},
        {"marker, same time, same size, both changed", T0 + 2 * M, T0 + 2 * M, 5, 5, T0 + M, SyncAction::Nothing},
        {"marker, same time, other size, both changed", T0 + 2 * M, T0 + 2 * M, 5, 6, T0 + M, SyncAction::Ask},
    };
    for (const auto& row : rows) {
        SyncEntry e;
        e.local = e.remote = true;
        e.localTime = row.lt;
        e.remoteTime = row.rt;
        e.localSize = row.ls;
        e.remoteSize = row.rs;
        EXPECT_STREQ(Name(DecideSync(e, 0, row.lastSync)), Name(row.expected)) << row.what;
    }
}

// A run applied as decided (downloads stamped with the remote time, uploads listed at the
// run's time, the marker written at its end) leaves nothing to do for the next run, also
// when the measured offset moved by less than the listing's unit for the copies made.
TEST(SyncDecision, SecondRunAfterAppliedDecisionsHasNothingToDo)
{
    QRandomGenerator random(130);
    for (int i = 0; i < 20000; ++i) {
        const qint64 unit = std::array<qint64, 3>{1, S, M}[random.bounded(3)];
        const qint64 offset = (random.bounded(2) ? 1 : -1) * qint64(random.bounded(3 * 3600)) * S + random.bounded(1000);
        const qint64 jitter = qint64(random.bounded(int(qMax<qint64>(unit, S)))) - qMax<qint64>(unit, S) / 2;
        // Server-clock moments: the previous marker, then the run's start.
        const qint64 previous = random.bounded(2) ? 0 : (T0 / unit) * unit;
        const qint64 start = T0 + 10 * M + random.bounded(1000000);
        SyncEntry e;
        e.local = random.bounded(4) != 0;
        e.remote = random.bounded(4) != 0 || !e.local;
        e.localTime = e.local ? T0 - 5 * M + qint64(random.bounded(15 * 60 * 1000)) + offset : 0;
        e.remoteTime = e.remote ? ((T0 - 5 * M + qint64(random.bounded(15 * 60 * 1000))) / unit) * unit : 0;
        e.remoteUnit = unit;

        SyncAction action = DecideSync(e, offset, previous);
        if (action == SyncAction::Ask)
            action = random.bounded(2) ? SyncAction::Download : SyncAction::Upload;
        if (action == SyncAction::Download) {
            e.local = true;
            e.localTime = e.remoteTime + offset;
        } else if (action == SyncAction::Upload) {
            e.remote = true;
            e.remoteTime = (start / unit) * unit;
        }
        const qint64 marker = ((start + 5 * S) / unit) * unit;
        // A copy just made must stay equal however the next probe measures; a file left
        // alone is judged again by the same clock (near the edge of a unit a moved offset
        // may rightly tip it).
        const SyncAction again = DecideSync(e, action == SyncAction::Nothing ? offset : offset + jitter, marker);
        ASSERT_EQ(again, SyncAction::Nothing) << "case " << i << ": first " << Name(action) << ", again " << Name(again)
                                              << " unit " << unit << " offset " << offset << " jitter " << jitter;
    }
}

// The probe gives the offset only with a usable time; the marker is found by its exact
// name, whichever of the two comes first in the listing.
TEST(SyncDecision, ProbeListingGivesOffsetAndMarker)
{
    const QString probe = QStringLiteral("tmptx3-0341.txt");
    const QString marker = QStringLiteral("k512C907.sy3");
    const qint64 sent = QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5, 250), Qt::UTC).toMSecsSinceEpoch();
    const qint64 markerTime = QDateTime(QDate(2024, 2, 28), QTime(8, 30, 0), Qt::UTC).toMSecsSinceEpoch();

    SyncClock c = ReadSyncClock({QStringLiteral("type=file;size=9;modify=20240228083000; k512C907.sy3"),
                                 QStringLiteral("type=file;size=9;modify=20240228083000; K512C907.sy3"),
                                 QStringLiteral("type=file;size=6;modify=20240301100004; tmptx3-0341.txt"),
                                 QStringLiteral("type=file;size=6;modify=20240301100004; other.txt")},
                                probe, marker, sent);
    EXPECT_EQ(c.offset, 2 * 3600 * S + 1250);  // the server runs two hours behind
    EXPECT_EQ(c.lastSync, markerTime);

    c = ReadSyncClock({QStringLiteral("type=file;size=6; tmptx3-0341.txt"), QStringLiteral("type=file;size=6; x.sy3")}, probe,
                      marker, sent);
    EXPECT_EQ(c.offset, 0);
    EXPECT_EQ(c.lastSync, 0);
    c = ReadSyncClock({}, probe, marker, sent);
    EXPECT_EQ(c.offset, 0);
}

TEST(SyncDecision, SkippedNamesAndListedPrecision)
{
    const struct {
        const char* name;
        bool isdir;
        bool local;
        bool skipped;
    } names[] = {
        {"projekt.tx3", false, true, true},  {"projekt.TX3", false, false, true}, {"k512C907.sy3", false, false, true},
        {"dir.tx3", true, false, true},      {".hidden", false, true, true},      {".hidden", false, false, false},
        {".git", true, false, true},         {".git", true, true, true},          {"index.php", false, true, false},
        {"a.tx3x", false, true, false},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsSkippedSyncName(QString::fromLatin1(n.name), n.isdir, n.local), n.skipped) << n.name << " local " << n.local;

    const QDate today(2024, 6, 1);
    const struct {
        const char* line;
        qint64 unit;
    } lines[] = {
        {"type=file;size=1;modify=20240301100004; a", S},
        {"type=file;size=1;modify=20240301100004.125; a", 1},
        {"-rw-r--r-- 1 o g 12 May 15 10:30 a", M},
        {"-rw-r--r-- 1 o g 12 Jan 15 2023 a", 24 * 60 * M},
        {"01-15-24  03:45PM                12 a", M},
    };
    for (const auto& l : lines) {
        TftpInfo info;
        ASSERT_TRUE(ParseListLine(QString::fromLatin1(l.line), info, today)) << l.line;
        EXPECT_EQ(ListedTimeUnit(info), l.unit) << l.line;
        EXPECT_GT(ListedTime(info), 0) << l.line;
    }
    TftpInfo none;
    ASSERT_TRUE(ParseListLine(QStringLiteral("type=file;size=1; a"), none, today));
    EXPECT_EQ(ListedTime(none), 0);
}

}  // namespace
