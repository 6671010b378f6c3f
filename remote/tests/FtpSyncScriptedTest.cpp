// Folder synchronisation against a scripted server: the probe's name, local links and the
// first run's conflicts. Every command the run sends is read back from the server.

#include "FtpWindowRig.h"
#include "PlacedUploads.h"
#include "remote/testing/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

bool Write(const QString& path, const QByteArray& data, const QDateTime& time = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        return false;
    return !time.isValid() || file.setFileTime(time, QFileDevice::FileModificationTime);
}

struct SyncRig {
    ScriptedFtpServer server;
    FtpWindowRig rig;
    QTemporaryDir dir;
    QString local;

    SyncRig()
    {
        local = dir.path() + QStringLiteral("/projekt/");
        QDir().mkpath(local);
        rig.window->SyncInstallationId = QStringLiteral("k1");
    }

    void Connect()
    {
        rig.Settings(server.Port());
        ASSERT_EQ(rig.Connect(), 0) << rig.Errors().join(u'\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy && !rig.window->FTP[0].Lock(); }, 20000));
    }

    std::optional<bool> Sync()
    {
        auto result = std::make_shared<std::optional<bool>>();
        rig.window->SynchronizeFolders(0, local, {}, [result](bool ok) { *result = ok; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, 20000);
        (void)QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy && !rig.window->FTP[0].Lock(); }, 20000);
        return *result;
    }

    // The arguments of the commands named `verb`, in order.
    QStringList Arguments(const QByteArray& verb) const
    {
        QStringList args;
        for (const QByteArray& c : server.Commands())
            if (c.startsWith(verb + ' '))
                args << QString::fromUtf8(c.mid(verb.size() + 1));
        return args;
    }
};

// Each run uploads its probe under a random name, asks first whether a file has it (a name
// taken is never used), and deletes only that one; a user's file named like the probes of
// old is left alone.
TEST(SyncProbe, RandomNamePerRunNeverAnExistingOne)
{
    SyncRig t;
    t.server.AddFolder("/", {"-rw-r--r-- 1 o g 5 Jan 15 2023 tmptx3-0341.txt"});
    // The server holds what it lists: a download asks the size before it fetches.
    t.server.SetFile("/tmptx3-0341.txt", "mine\n", "20230115000000");
    t.server.Override("SIZE", "213 5", 1);  // the first name asked about is taken
    ASSERT_NO_FATAL_FAILURE(t.Connect());
    EXPECT_EQ(t.Sync(), true);
    EXPECT_EQ(t.Sync(), true);

    // The download of the user's file asks its size too, and each upload the size of what
    // arrived under its temporary name.
    QStringList asked = t.Arguments("SIZE");
    asked.removeAll(QStringLiteral("tmptx3-0341.txt"));
    asked.removeIf([](const QString& name) { return name.startsWith(QLatin1String(".upload-")); });
    ASSERT_EQ(asked.size(), 3) << asked.join(u' ').toStdString();
    const QRegularExpression form(QStringLiteral("^tmptx3-[0-9a-f]{16}\\.sy3$"));
    for (const QString& name : asked)
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()).size(), 3);
    // The taken name is never written; each run writes and deletes the name it found free,
    // and ends with its marker (the second finds both sides alike after the download).
    EXPECT_EQ(PlacedUploads(t.server),
              (QStringList{asked[1], QStringLiteral("k1.sy3"), asked[2], QStringLiteral("k1.sy3")}));
    EXPECT_TRUE(t.rig.Errors().isEmpty()) << t.rig.Errors().join(u'\n').toStdString();
    EXPECT_EQ(t.Arguments("DELE"), (QStringList{asked[1], asked[2]}));
    EXPECT_FALSE(t.Arguments("DELE").contains(QStringLiteral("tmptx3-0341.txt")));
    // Neither a probe nor an upload's temporary file stays behind; the user's file is as it was.
    EXPECT_EQ(t.server.FilePaths(), (QList<QByteArray>{"/k1.sy3", "/tmptx3-0341.txt"}));
    EXPECT_EQ(t.server.File("/tmptx3-0341.txt"), QByteArray("mine\n"));
}

// Local links are left alone on both sides, files and folders alike, even where the server
// has a file of the name; the run names them among what it skipped.
TEST(SyncLocalLinks, LeftAloneOnBothSidesAndReported)
{
    SyncRig t;
    const QString outside = t.dir.path() + QStringLiteral("/real/");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(Write(outside + QStringLiteral("config.php"), "<?php // today"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("config.php"), t.local + QStringLiteral("config.php")));
    ASSERT_TRUE(QFile::link(outside, t.local + QStringLiteral("lib")));
    ASSERT_TRUE(QFile::link(t.dir.path() + QStringLiteral("/gone"), t.local + QStringLiteral("dangling.txt")));
    ASSERT_TRUE(Write(t.local + QStringLiteral("plain.txt"), "plain"));
    t.server.AddFolder("/", {"-rw-r--r-- 1 o g 40 Jan 15 2023 config.php"});
    ASSERT_NO_FATAL_FAILURE(t.Connect());
    EXPECT_EQ(t.Sync(), true);

    EXPECT_EQ(t.server.Count("RETR"), 0);
    QStringList stored = PlacedUploads(t.server);
    stored.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".sy3")); });
    EXPECT_EQ(stored, QStringList{QStringLiteral("plain.txt")});
    EXPECT_EQ(t.server.Count("MKD"), 0);
    EXPECT_TRUE(QFileInfo(t.local + QStringLiteral("config.php")).isSymLink());
    QFile kept(outside + QStringLiteral("config.php"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("<?php // today"));
    const QString report = t.rig.Errors().join(u'\n');
    for (const char* name : {"config.php", "lib", "dangling.txt"})
        EXPECT_TRUE(report.contains(QLatin1String(name))) << name << ": " << report.toStdString();
}

// A first run meets a file that differs on both sides (here: the same time, other sizes):
// the user sees both times and sizes and chooses; "Pobierz z serwera" downloads it.
TEST(SyncFirstConflict, BothVersionsShownAndTheChoiceDone)
{
    SyncRig t;
    const QDateTime day(QDate(2023, 1, 15), QTime(0, 0));
    ASSERT_TRUE(Write(t.local + QStringLiteral("a.txt"), "local\n", day));
    t.server.AddFolder("/", {"-rw-r--r-- 1 o g 11 Jan 15 2023 a.txt"});
    t.server.SetFile("/a.txt", "from server", "20230115000000");
    ASSERT_NO_FATAL_FAILURE(t.Connect());
    t.rig.app.answers = {1};
    EXPECT_EQ(t.Sync(), true);
    ASSERT_EQ(t.rig.app.messages.size(), 1u) << t.rig.Errors().join(u'\n').toStdString();
    const auto& asked = t.rig.app.messages[0];
    EXPECT_EQ(asked.kind, QStringLiteral("choice"));
    EXPECT_EQ(asked.body, QStringLiteral("Plik <b>a.txt</b> różni się na serwerze i na dysku, a ten katalog nie był jeszcze "
                                         "synchronizowany.\r\nNa dysku: 2023-01-15 00:00:00, 6 B\r\n"
                                         "Na serwerze: 2023-01-15 00:00:00, 11 B\n[Zachowaj lokalny|Pobierz z serwera|Pomiń]"));
    EXPECT_EQ(t.Arguments("RETR"), QStringList{QStringLiteral("a.txt")});
    QFile file(t.local + QStringLiteral("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("from server"));

    // "Pomiń" leaves both copies and the run writes no marker.
    ASSERT_TRUE(Write(t.local + QStringLiteral("a.txt"), "local\n", day));
    t.rig.app.messages.clear();
    t.rig.app.answers = {2};
    const QStringList stored = PlacedUploads(t.server);
    EXPECT_EQ(t.Sync(), true);
    EXPECT_EQ(t.rig.app.messages.size(), 1u);
    EXPECT_EQ(t.server.Count("RETR"), 1);
    const QStringList placed = PlacedUploads(t.server);
    ASSERT_EQ(placed.size(), stored.size() + 1);  // the probe only
    EXPECT_TRUE(placed.back().startsWith(QLatin1String("tmptx3-"))) << placed.back().toStdString();
    EXPECT_EQ(t.server.File("/a.txt"), QByteArray("from server"));
}

}  // namespace
