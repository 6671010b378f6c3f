// Folder synchronisation against the loopback test servers: pyftpdlib (machine-readable
// listings, times to the second) and vsftpd (long listings, times to the minute). Remote
// times are set by the test through the served folder on this machine.

#include "FtpWindowRig.h"
#include "ServedFiles.h"
#include "remote/ftp/tests/FtpTestServer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <ctime>

namespace {

constexpr qint64 Minute = 60 * 1000;

// Files and folders the test makes in the served folder are open to the server's own user
// (vsftpd works as "ftp" and replaces only files it may write).
bool WriteServed(const QString& path, const QByteArray& data, qint64 time = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        return false;
    if (time && !file.setFileTime(QDateTime::fromMSecsSinceEpoch(time), QFileDevice::FileModificationTime))
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0666) == 0;
}

bool SetTime(const QString& path, qint64 time)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) &&
           file.setFileTime(QDateTime::fromMSecsSinceEpoch(time), QFileDevice::FileModificationTime);
}

qint64 TimeOf(const QString& path) { return QFileInfo(path).lastModified().toMSecsSinceEpoch(); }

QString Closing(int sent, int received)
{
    return QStringLiteral("FTP: Zakończono synchronizacje. Wysłano: %1, Pobrano: %2").arg(sent).arg(received);
}

// The main window's services, and a hook on the status line of the window's host: the test
// acts at the moment a status is shown, which is a driven point of the run. The status texts
// are counted from the hook's making.
struct StatusHook : FakeAppServices {
    explicit StatusHook(FakeFeedback& Feedback) : feedback(Feedback), statusMessages(Feedback.statusMessages)
    {
        statusMessages.clear();
        feedback.onStatus = [this](const QString& text) {
            if (onStatus)
                onStatus(text);
        };
    }
    ~StatusHook() override { feedback.onStatus = nullptr; }
    FakeFeedback& feedback;
    QStringList& statusMessages;
    std::function<void(const QString&)> onStatus;
};

class FtpSyncServers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        server = FtpTestServer::Load(QString::fromLatin1(GetParam()));
        if (!server) {
            if (const QString why = FtpTestServer::Unavailable(QString::fromLatin1(GetParam())); !why.isEmpty())
                GTEST_SKIP() << GetParam() << " is not available here: " << why.toStdString();
            FAIL() << "no endpoint for " << GetParam();
        }
        folder = QStringLiteral("sync-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
        const QString home = server->home == QLatin1String("/") ? QString() : server->home;
        served = server->root + home + QLatin1Char('/') + folder;
        ASSERT_TRUE(MakeServed(served));
        remote = home + QLatin1Char('/') + folder;
        ASSERT_TRUE(dir.isValid());
        local = dir.path() + QStringLiteral("/projekt/");
        ASSERT_TRUE(QDir().mkpath(local));
        rig.window->SyncInstallationId = QStringLiteral("k512C907");
    }
    void TearDown() override
    {
        if (!served.isEmpty())
            QDir(served).removeRecursively();
    }

    bool LongListing() const { return !server->machineListing; }

    void Connect()
    {
        rig.window->lAdres->setText(server->host);
        rig.window->lPort->setText(QString::number(server->port));
        rig.window->lUzytkownik->setText(server->user);
        rig.window->lHaslo->setText(server->password);
        rig.window->lKatalog->setText(remote);
        rig.window->lPassive->setChecked(true);
        ASSERT_EQ(rig.Connect(), 0) << rig.Errors().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(Idle());
    }

    bool Idle()
    {
        return QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy && !rig.window->FTP[0].Lock(); }, 120000);
    }

    // One run; its result, after the slot is free and its listing refreshed.
    std::optional<bool> Sync(const QString& installation = {})
    {
        if (!installation.isEmpty())
            rig.window->SyncInstallationId = installation;
        auto result = std::make_shared<std::optional<bool>>();
        rig.window->SynchronizeFolders(0, local, remote, [result](bool ok) { *result = ok; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, 120000);
        (void)Idle();
        return *result;
    }

    QString Last() const { return rig.host.statusMessages.isEmpty() ? QString() : rig.host.statusMessages.last(); }
    std::vector<FakeAppServices::Message> Take() { return std::exchange(rig.app.messages, {}); }

    // Listings the server logged for folders of this test since `from` (a log offset).
    qint64 LogSize() const { return QFileInfo(LogPath()).size(); }
    QString LogPath() const
    {
        return QFileInfo(server->root).absolutePath() + (LongListing() ? QStringLiteral("/vsftpd.log") : QStringLiteral("/pyftpdlib.log"));
    }
    int Listings(qint64 from) const
    {
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
            return -1;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        int count = 0;
        if (!LongListing()) {
            for (const QString& line : lines)
                if (line.contains(QStringLiteral(" listing ")) && line.contains(folder))
                    ++count;
            return count;
        }
        // vsftpd logs commands by session: the sessions that entered this test's folder.
        static const QRegularExpression pid(QStringLiteral("\\[pid (\\d+)\\]"));
        QSet<QString> ours;
        for (const QString& line : lines)
            if (line.contains(QStringLiteral("\"CWD ")) && line.contains(folder))
                ours << pid.match(line).captured(1);
        for (const QString& line : lines)
            if (line.contains(QStringLiteral("\"LIST")) && ours.contains(pid.match(line).captured(1)))
                ++count;
        return count;
    }

    std::optional<FtpTestServer> server;
    FtpWindowRig rig;
    QTemporaryDir dir;
    QString folder;
    QString served;
    QString remote;
    QString local;
    static inline int count = 0;
};

// An empty server folder receives every local file and folder (never project files,
// markers or names beginning with "."); the run ends with its counts, the marker and no
// probe on the server. A second run has nothing to do and lists each remote folder once
// (and once more in the long form, where a machine-readable listing cannot tell a link to a
// folder from the folder: pyftpdlib's, for the folders holding folders).
TEST_P(FtpSyncServers, EmptyServerReceivesEverythingAndSecondRunDoesNothing)
{
    ASSERT_TRUE(QDir().mkpath(local + QStringLiteral("src/deep")) && QDir().mkpath(local + QStringLiteral("puste")) &&
                QDir().mkpath(local + QStringLiteral(".git")));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("index.php"), "<?php"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("zażółć.txt"), "pl"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("src/a.js"), "a"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("src/deep/b.css"), "b"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("projekt.tx3"), "p"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("inny.SY3"), "m"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral(".htaccess"), "h"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral(".git/config"), "c"));
    ASSERT_NO_FATAL_FAILURE(Connect());
    QProgressBar* bar = rig.window->pasek;
    rig.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.window.get()));
    const int shownWidth = bar->width();
    int narrowed = -1;
    StatusHook hook(rig.host);
    hook.onStatus = [&](const QString&) {
        if (narrowed < 0 && rig.window->btnAnuluj->isVisible() && rig.window->btnAnuluj->isEnabled()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            narrowed = shownWidth - bar->width() - rig.window->btnAnuluj->width();
        }
    };
    const qint64 log = LogSize();
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(narrowed, 4);
    EXPECT_TRUE(rig.window->btnAnuluj->isHidden());
    EXPECT_TRUE(hook.messages.empty()) << Dump(hook.messages).toStdString();
    EXPECT_TRUE(hook.statusMessages.contains(QStringLiteral("FTP: Wysyłanie pliku index.php (5 B)")))
        << hook.statusMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(hook.statusMessages.contains(QStringLiteral("FTP: Tworzenie katalogu src")));
    EXPECT_EQ(hook.statusMessages.last(), Closing(4, 0));
    EXPECT_EQ(Tree(served), (QStringList{QStringLiteral("index.php"), QStringLiteral("k512C907.sy3"), QStringLiteral("puste"),
                                         QStringLiteral("src"), QStringLiteral("src/a.js"), QStringLiteral("src/deep"),
                                         QStringLiteral("src/deep/b.css"), QStringLiteral("zażółć.txt")}));
    EXPECT_EQ(ReadAll(served + QStringLiteral("/src/deep/b.css")), "b");
    EXPECT_TRUE(ReadAll(served + QStringLiteral("/k512C907.sy3"))
                    .startsWith("LastSynchro:" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()));
    // Only the top folder existed before: the folders made by the run need no listing.
    EXPECT_EQ(Listings(log), 1 + 1);  // and the refresh after the run
    EXPECT_EQ(rig.window->FTP[0].FTP->Folder(), remote);
    EXPECT_EQ(rig.Names(0).size(), 5);

    const qint64 again = LogSize();
    hook.statusMessages.clear();
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(hook.statusMessages, QStringList{Closing(0, 0)});
    EXPECT_TRUE(hook.messages.empty()) << Dump(hook.messages).toStdString();
    EXPECT_EQ(Listings(again), 4 + 1 + (LongListing() ? 0 : 2));  // top, puste, src, src/deep; the refresh; top and src long
}

// An empty local folder receives every remote file and folder (a file whose name begins
// with "." too, folders so named not); each download takes the remote time, so the next
// run finds both sides equal.
TEST_P(FtpSyncServers, EmptyLocalFolderReceivesEverything)
{
    const qint64 old = QDateTime::currentMSecsSinceEpoch() / Minute * Minute - 90 * Minute;
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/img/ikony")) && MakeServed(served + QStringLiteral("/.svn")));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/index.html"), "<html>", old));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/img/logo.png"), QByteArray("\x89PNG\r\n\x1a\n", 8), old + Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/img/ikony/a.ico"), "ico", old));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/.svn/entries"), "x"));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/cudzy.sy3"), "LastSynchro:"));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/stary.tx3"), "p"));
    if (!LongListing())
        ASSERT_TRUE(WriteServed(served + QStringLiteral("/.htaccess"), "deny", old));
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(Sync(), true);
    EXPECT_TRUE(rig.app.messages.empty()) << Dump(rig.app.messages).toStdString();
    QStringList expected{QStringLiteral("img"), QStringLiteral("img/ikony"), QStringLiteral("img/ikony/a.ico"),
                         QStringLiteral("img/logo.png"), QStringLiteral("index.html")};
    if (!LongListing())
        expected.prepend(QStringLiteral(".htaccess"));
    EXPECT_EQ(Tree(local), expected);
    EXPECT_EQ(Last(), Closing(0, int(expected.size()) - 2));
    EXPECT_EQ(ReadAll(local + QStringLiteral("img/logo.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // The server's time, moved by the measured offset: the same clock here, so within the
    // precision of the probe's listed time.
    EXPECT_LT(std::abs(TimeOf(local + QStringLiteral("img/logo.png")) - (old + Minute)), LongListing() ? Minute : 1500);

    rig.host.statusMessages.clear();
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(rig.host.statusMessages, QStringList{Closing(0, 0)});

    // A local file whose name begins with "." goes up when it is newer than the server's.
    if (!LongListing()) {
        ASSERT_TRUE(WriteServed(local + QStringLiteral(".htaccess"), "allow", old + 30 * Minute));
        EXPECT_EQ(Sync(), true);
        EXPECT_EQ(Last(), Closing(1, 0));
        EXPECT_EQ(ReadAll(served + QStringLiteral("/.htaccess")), "allow");
    }
}

// Without a marker every file that differs is asked about ("Pobierz z serwera" takes the
// server's copy, "Zachowaj lokalny" sends the local one). On a later run a file changed on
// the server after the last run comes down; one changed on both sides is asked about:
// "Pomiń" leaves both and writes no marker, "Pobierz z serwera" takes the server's copy.
TEST_P(FtpSyncServers, FirstRunLaterRunAndBothSidesChanged)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / Minute * Minute;
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/serwer-nowszy.txt"), "remote", now - 60 * Minute));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("serwer-nowszy.txt"), "local", now - 120 * Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/lokalny-nowszy.txt"), "remote", now - 120 * Minute));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("lokalny-nowszy.txt"), "local", now - 60 * Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/oba.txt"), "remote", now - 120 * Minute));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("oba.txt"), "local", now - 120 * Minute));
    ASSERT_NO_FATAL_FAILURE(Connect());

    // In walk order: serwer-nowszy.txt, oba.txt (same time, other size), lokalny-nowszy.txt.
    rig.app.answers = {1, 0, 0};
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(Take().size(), 3u);
    EXPECT_EQ(Last(), Closing(2, 1));
    EXPECT_EQ(ReadAll(local + QStringLiteral("serwer-nowszy.txt")), "remote");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/lokalny-nowszy.txt")), "local");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/oba.txt")), "local");
    ASSERT_TRUE(QFileInfo::exists(served + QStringLiteral("/k512C907.sy3")));

    // As if that run was 40 minutes ago (a long listing shows times to the minute, and times
    // ahead of its clock as dates only); since then the server's copy of one file changed,
    // and both copies of another.
    ASSERT_TRUE(SetTime(served + QStringLiteral("/k512C907.sy3"), now - 40 * Minute));
    ASSERT_TRUE(SetTime(served + QStringLiteral("/lokalny-nowszy.txt"), now - 45 * Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/serwer-nowszy.txt"), "remote 2", now - 20 * Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/oba.txt"), "remote 2", now - 15 * Minute));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("oba.txt"), "local 2", now - 25 * Minute));
    const qint64 marker = TimeOf(served + QStringLiteral("/k512C907.sy3"));

    rig.app.answers = {2};
    EXPECT_EQ(Sync(), true);
    auto messages = Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_EQ(messages[0].kind, QStringLiteral("choice"));
    EXPECT_TRUE(messages[0].body.startsWith(QStringLiteral("Plik <b>oba.txt</b> zmieniono"))) << messages[0].body.toStdString();
    EXPECT_EQ(Last(), Closing(0, 1));
    EXPECT_EQ(ReadAll(local + QStringLiteral("serwer-nowszy.txt")), "remote 2");
    EXPECT_EQ(ReadAll(local + QStringLiteral("oba.txt")), "local 2");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/oba.txt")), "remote 2");
    EXPECT_EQ(TimeOf(served + QStringLiteral("/k512C907.sy3")), marker);

    rig.app.answers = {1};
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(Take().size(), 1u);
    EXPECT_EQ(Last(), Closing(0, 1));
    EXPECT_EQ(ReadAll(local + QStringLiteral("oba.txt")), "remote 2");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/oba.txt")), "remote 2");
}

// Names compare exactly: two names that differ only in case are two files, and each side
// receives the other. Two installations keep a marker each.
TEST_P(FtpSyncServers, CaseDifferentNamesAndTwoInstallations)
{
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/README.txt"), "remote"));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("Readme.txt"), "local"));
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(Sync(QStringLiteral("a100B100")), true);
    EXPECT_EQ(Last(), Closing(1, 1));
    EXPECT_EQ(ReadAll(local + QStringLiteral("README.txt")), "remote");
    EXPECT_EQ(ReadAll(local + QStringLiteral("Readme.txt")), "local");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/Readme.txt")), "local");
    EXPECT_EQ(ReadAll(served + QStringLiteral("/README.txt")), "remote");

    EXPECT_EQ(Sync(QStringLiteral("b200C200")), true);
    EXPECT_EQ(Last(), Closing(0, 0));
    EXPECT_TRUE(QFileInfo::exists(served + QStringLiteral("/a100B100.sy3")));
    EXPECT_TRUE(QFileInfo::exists(served + QStringLiteral("/b200C200.sy3")));
    EXPECT_TRUE(rig.app.messages.empty()) << Dump(rig.app.messages).toStdString();
}

// "Anuluj" during the second upload: the transfer under way ends, the walk stops, the
// closing message counts what was sent, and no marker is written.
TEST_P(FtpSyncServers, CancelStopsTheWalkWithoutMarker)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        ASSERT_TRUE(WriteServed(local + QLatin1String(name), name));
    ASSERT_NO_FATAL_FAILURE(Connect());
    StatusHook hook(rig.host);
    int uploads = 0;
    hook.onStatus = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("FTP: Wysyłanie pliku ")) && ++uploads == 2)
            rig.window->btnAnuluj->click();
    };
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(hook.statusMessages.last(), Closing(2, 0));
    EXPECT_EQ(Tree(served).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(served + QStringLiteral("/k512C907.sy3")));
    EXPECT_TRUE(rig.window->btnAnuluj->isHidden());
    EXPECT_FALSE(rig.window->FTP[0].Busy);
    EXPECT_EQ(rig.window->FTP[0].FTP->Folder(), remote);

    hook.onStatus = {};
    EXPECT_EQ(Sync(), true);
    EXPECT_EQ(hook.statusMessages.last(), Closing(3, 0));
    EXPECT_TRUE(QFileInfo::exists(served + QStringLiteral("/k512C907.sy3")));
}

// A probe the server does not take: the start fails with its text, nothing is transferred,
// the slot is free again. A slot that is not usable is refused at once.
TEST_P(FtpSyncServers, ProbeRefusedAndUnusableSlot)
{
    // The probe's name made to be a folder's.
    rig.window->SyncProbeNames = [] { return QStringLiteral("tmptx3-0341.txt"); };
    ASSERT_TRUE(MakeServed(served + QStringLiteral("/tmptx3-0341.txt")));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("a.txt"), "a"));
    bool refused = true;
    rig.window->SynchronizeFolders(0, local, remote, [&](bool ok) { refused = !ok; });
    EXPECT_TRUE(refused);
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(Sync(), false);
    const auto messages = Take();
    ASSERT_EQ(messages.size(), 1u) << Dump(messages).toStdString();
    EXPECT_TRUE(messages[0].body.startsWith(QStringLiteral("Nie udało się rozpocząć procedury synchronizacji.\r\n")))
        << messages[0].body.toStdString();
    EXPECT_TRUE(rig.host.statusMessages.isEmpty());
    EXPECT_EQ(Tree(served), QStringList{QStringLiteral("tmptx3-0341.txt")});
    EXPECT_FALSE(rig.window->FTP[0].Busy);
    EXPECT_TRUE(rig.window->btnAnuluj->isHidden());

    // A local folder that is not there: the same, before anything reaches the server.
    ASSERT_TRUE(QDir(served + QStringLiteral("/tmptx3-0341.txt")).removeRecursively());
    local = dir.path() + QStringLiteral("/brak/");
    EXPECT_EQ(Sync(), false);
    const auto missing = Take();
    ASSERT_EQ(missing.size(), 1u) << Dump(missing).toStdString();
    EXPECT_TRUE(missing[0].body.startsWith(QStringLiteral("Nie udało się rozpocząć procedury synchronizacji.\r\n")));
    EXPECT_TRUE(Tree(served).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(local));
}

// A server whose clock runs two hours ahead of ours (here: its long listing read two hours
// off): the probe measures the difference, so equal copies stay alone, and a downloaded
// file takes the server's time moved to our clock. (A first run asks about the newer local
// copy; it is kept.)
TEST_P(FtpSyncServers, ServerClockTwoHoursOff)
{
    if (!LongListing())
        GTEST_SKIP() << "a machine-readable listing gives its times in UTC";
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / Minute * Minute;
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/rowne.txt"), "remote", now - 60 * Minute));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("rowne.txt"), "local!", now - 60 * Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/nowy.txt"), "remote", now - 30 * Minute));
    ASSERT_TRUE(WriteServed(served + QStringLiteral("/stary.txt"), "remote", now - 90 * Minute));
    ASSERT_TRUE(WriteServed(local + QStringLiteral("stary.txt"), "local", now - 30 * Minute));
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "UTC-2");
    ::tzset();
    ASSERT_NO_FATAL_FAILURE(Connect());
    rig.app.answers = {0};
    const std::optional<bool> result = Sync();
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
    EXPECT_EQ(result, true);
    EXPECT_EQ(Last(), Closing(1, 1));
    EXPECT_EQ(ReadAll(served + QStringLiteral("/rowne.txt")), "remote");
    EXPECT_EQ(ReadAll(local + QStringLiteral("rowne.txt")), "local!");
    ASSERT_EQ(rig.app.messages.size(), 1u) << Dump(rig.app.messages).toStdString();
    EXPECT_TRUE(rig.app.messages[0].body.startsWith(QStringLiteral("Plik <b>stary.txt</b>")));
    EXPECT_EQ(ReadAll(served + QStringLiteral("/stary.txt")), "local");
    EXPECT_LT(std::abs(TimeOf(local + QStringLiteral("nowy.txt")) - (now - 30 * Minute)), Minute);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpSyncServers, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The hostile server's folder that lists itself, with names that would leave the folder or
// split a command: nothing lands outside the local folder, the walk stops 64 levels down
// and says so, and a walk that did not reach its end writes no marker.
TEST(FtpSyncHostile, SelfListingFolderStopsWithoutMarker)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString T = parent.path() + QStringLiteral("/cel/");
    ASSERT_TRUE(QDir().mkpath(T));
    FtpWindowRig rig;
    rig.window->SyncInstallationId = QStringLiteral("h300D300");
    rig.window->lAdres->setText(server->host);
    rig.window->lPort->setText(QString::number(server->hostilePort));
    rig.window->lUzytkownik->setText(QStringLiteral("loop"));
    rig.window->lHaslo->setText(QStringLiteral("any"));
    rig.window->lPassive->setChecked(true);
    ASSERT_EQ(rig.Connect(), 0) << rig.Errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy && !rig.window->FTP[0].Lock(); }, 20000));
    rig.app.messages.clear();

    auto result = std::make_shared<std::optional<bool>>();
    rig.window->SynchronizeFolders(0, T, {}, [result](bool ok) { *result = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, 120000));
    EXPECT_EQ(**result, true);
    ASSERT_EQ(rig.app.messages.size(), 2u) << Dump(rig.app.messages).toStdString();
    EXPECT_TRUE(rig.app.messages[0].body.contains(QStringLiteral("64"))) << rig.app.messages[0].body.toStdString();
    EXPECT_EQ(rig.app.messages[1].body, QStringLiteral("Pominięto elementy o niedozwolonych nazwach:\r\n"
                                                       "<b>esc\\x1B[2Jname\r\na/b\r\n/etc/x\r\n../x</b>"));
    EXPECT_EQ(rig.host.statusMessages.last(), Closing(0, 3 * (TfFTP::MaxWalkDepth + 1)));
    QString deepest = T;
    for (int level = 1; level <= TfFTP::MaxWalkDepth; ++level)
        deepest += QStringLiteral("sub/");
    EXPECT_EQ(ReadAll(deepest + QStringLiteral("ok.txt")), "hostile\n");
    EXPECT_FALSE(QFileInfo::exists(deepest + QStringLiteral("sub")));
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("cel")});
    for (const QString& path : Tree(T))
        EXPECT_FALSE(path.contains(QStringLiteral(".."))) << path.toStdString();
    const QString loopHome = QFileInfo(server->root).absolutePath() + QStringLiteral("/loop/");
    EXPECT_FALSE(QFileInfo::exists(loopHome + QStringLiteral("h300D300.sy3")));
    EXPECT_TRUE(QDir(loopHome).entryList({QStringLiteral("tmptx3-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

}  // namespace
