// The event-loop stall probe, driven with a clock of the test's own: no time passes.
#include "platform/StallProbe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Nanoseconds in a millisecond: samples are given in nanoseconds, results in milliseconds.
constexpr qint64 Ms = 1000000;
}

TEST(StallProbe, LongestStallIsTheLongestWaitBeyondTheTick)
{
    EventLoopStallProbe probe(5);
    // On time, a little late, 40 ms late, 250 ms late, 120 ms late, on time.
    const qint64 gaps[] = {5, 7, 45, 255, 125, 5};
    qint64 now = 1000 * Ms;  // any start
    // The first sample only sets the starting point from which gaps and stall times are counted.
    probe.Sample(now);
    for (qint64 gap : gaps) {
        now += gap * Ms;
        probe.Sample(now);
    }
    // The tick is taken off the gap: 255 - 5 = 250.
    EXPECT_EQ(probe.LongestMs(), 250);
    // Only the waits of 250 and 120 ms are listed; being 2 or 40 ms late is too little.
    ASSERT_EQ(probe.Listed().size(), 2u);
    // A stall is placed at the last sample before it, 57 ms after the first.
    EXPECT_EQ(probe.Listed()[0].atMs, 5 + 7 + 45);
    EXPECT_EQ(probe.Listed()[0].lengthMs, 250);
    EXPECT_EQ(probe.Listed()[1].lengthMs, 120);
    const QString report = probe.Report();
    EXPECT_TRUE(report.startsWith(QStringLiteral("longest event-loop stall: 250 ms\nstall at 57 ms: 250 ms\n")))
        << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("peak resident memory: "))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("first sample at: "))) << qPrintable(report);
}

TEST(StallProbe, NoSamplesNoStall)
{
    EventLoopStallProbe probe(5);
    // A single sample has no earlier one to form a gap with.
    probe.Sample(3 * Ms);
    EXPECT_EQ(probe.LongestMs(), 0);
    EXPECT_TRUE(probe.Listed().empty());
}

TEST(StallProbe, ReportIsAppendedToItsFileAndAFolderIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EventLoopStallProbe probe(5);
    const QString file = dir.filePath(QStringLiteral("stalls.txt"));
    ASSERT_TRUE(probe.WriteReport(file));
    // The second report must leave the first in place, hence the count of 2.
    ASSERT_TRUE(probe.WriteReport(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(read.readAll()).count(QStringLiteral("longest event-loop stall: 0 ms")), 2);
    EXPECT_FALSE(probe.WriteReport(dir.path()));
}
