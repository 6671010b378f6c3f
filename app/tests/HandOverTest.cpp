/*
 * Checks how a file named at a start of the program reaches the instance that already runs, from
 * the text of the argument to the opened document. The early tests call the functions directly,
 * with fake services and documents that record what they were asked to do. A later one joins a
 * real SingleInstance to InstanceHandOver by its signal and sends from a second thread, because
 * this thread has to keep its event loop turning to receive. The last starts the built program as
 * separate processes, which find each other through the configuration folder they share.
 */
#include "app/InstanceHandOver.h"
#include "app/Startup.h"
#include "app/tests/ProgramProcess.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "document/testing/FakeDocuments.h"
#include "platform/testing/FakeAppServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <future>
#include <gtest/gtest.h>

namespace {

TEST(SecondStart, ArgumentBecomesACompletePathOrStaysAUrl)
{
    // The folder is passed in, so relative names are completed against it and not against the
    // folder the test happens to run in: "../x" becomes "/home/ala/x".
    const QString cwd = QStringLiteral("/home/ala/Praca");
    // Blanks around the argument are cut, but a line break inside a name stays. "C:" has no
    // meaning as a drive here and is completed like another file name. An empty or blank argument
    // gives an empty target, not the folder itself, so that a start without a file has nothing to
    // open.
    const struct {
        const char* argument;
        const char* target;
    } cases[] = {
        {"notes.txt", "/home/ala/Praca/notes.txt"},
        {"/srv/www/index.php", "/srv/www/index.php"},
        {"  \t/srv/www/index.php \n", "/srv/www/index.php"},
        {"../x", "/home/ala/x"},
        {"./a/../b.txt", "/home/ala/Praca/b.txt"},
        {"ftp://host/dir/a.php", "ftp://host/dir/a.php"},
        {" https://example.org/a?b=1 ", "https://example.org/a?b=1"},
        {"C:", "/home/ala/Praca/C:"},
        {"x", "/home/ala/Praca/x"},
        {"nazwa z\nłamaniem.txt", "/home/ala/Praca/nazwa z\nłamaniem.txt"},
        {"  ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOverTarget(QString::fromUtf8(c.argument), cwd), QString::fromUtf8(c.target)) << c.argument;
}

TEST(PendingUpdate, WaitingInstallerIsReportedAtEveryStartAndNeverRun)
{
    FakeAppServices app;
    QTemporaryDir data;
    const QString update = data.path() + QStringLiteral("/update");
    ASSERT_TRUE(QDir().mkpath(update));
    // An update folder without an installer is not news: the result is false and the user sees no
    // message.
    EXPECT_FALSE(ReportPendingUpdate(data.path() + u'/'));
    EXPECT_TRUE(app.messages.empty());

    QFile installer(update + QStringLiteral("/SetupTaldrix.exe"));
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.write("MZ");
    installer.close();
    // A second file that the report has to clear away, while the installer beside it must survive.
    QFile leftover(update + QStringLiteral("/SetupTaldrixRun.exe"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    // The second pass finds the leftover already gone and must still report the installer, so two
    // starts give two messages.
    for (int start = 0; start < 2; ++start) {
        EXPECT_TRUE(ReportPendingUpdate(data.path() + u'/'));
        EXPECT_TRUE(QFileInfo::exists(installer.fileName())) << "stays until the user runs it";
        EXPECT_FALSE(QFileInfo::exists(leftover.fileName()));
    }
    // Stops the test here if messages are missing, before the lines below index into the list.
    ASSERT_EQ(app.messages.size(), 2u);
    EXPECT_EQ(app.messages[0].title, QStringLiteral("Aktualizacja programu"));
    EXPECT_EQ(app.messages[0].body,
              QStringLiteral("Dostępna jest aktualizacja programu. Plik instalacyjny czeka w folderze: ") + update);
}

TEST(HandOver, ExistingFilesAndUrlsOpenAndTheWindowComesForwardAlways)
{
    FakeAppServices app;
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/plik.txt");
    // The file has to be on disk, since the cases below differ in whether their target exists.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // An existing file and a URL are opened. A missing file, a folder and a name without a path
    // are not, although a "plik.txt" does exist in the temporary folder: a target is expected to
    // arrive complete.
    const struct {
        QString target;
        bool opened;
    } cases[] = {
        {file, true},
        {QStringLiteral("ftp://host/a.php"), true},
        {dir.path() + QStringLiteral("/gone.txt"), false},  // deleted after the start handed it over
        {dir.path(), false},
        {QStringLiteral("plik.txt"), false},
    };
    // A new window and new documents for every case, so that the counts start at zero and nothing
    // carries over.
    for (const auto& c : cases) {
        QMainWindow window;
        InstanceHandOver handOver(&window);
        FakeDocuments documents;
        handOver.SetDocuments(&documents);
        window.hide();  // in the tray
        handOver.ApplicationEventsMessage(c.target);
        EXPECT_TRUE(window.isVisible()) << qPrintable(c.target);
        EXPECT_TRUE(window.updatesEnabled());
        EXPECT_EQ(documents.openedFiles, c.opened ? QStringList{c.target} : QStringList{}) << qPrintable(c.target);
        // Showing the window is separate from activating a document: the first happens for every
        // target, the second just where something was opened.
        EXPECT_EQ(documents.activations, c.opened ? 1 : 0);
    }
}

// Runs `work` on a thread of its own while this thread's event loop serves.
template <typename F>
auto whileServing(F work) -> decltype(work())
{
    // The launch policy matters: a deferred task would never become ready in the loop below and
    // would then run on this thread inside get(), with nobody serving the events it waits for.
    auto result = std::async(std::launch::async, work);
    QDeadlineTimer deadline(20000);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The deadline ends the serving, not the work: get() still waits for the thread to finish and
    // passes on its result or exception.
    return result.get();
}

// Opening a document may ask the user: the event loop runs inside the opening.
class AskingDocuments : public FakeDocuments {
public:
    std::function<void()> whileOpening;
    // The number of openings in progress; `deepest` keeps its highest value. 1 means one after
    // another, 2 would mean that an opening began inside another.
    int depth = 0;
    int deepest = 0;
    TfOkno* OtworzPlik(const QString& fileName, qint64 size, int place) override
    {
        deepest = std::max(deepest, ++depth);
        FakeDocuments::OtworzPlik(fileName, size, place);
        // The hook is taken out before it is called, so it runs for the first opening and not
        // again for those that follow.
        if (auto ask = std::exchange(whileOpening, nullptr))
            ask();
        --depth;
        return nullptr;
    }
};

TEST(HandOver, QuickSecondStartsOpenTheirFilesInOrderOneAtATime)
{
    FakeAppServices app;
    AskingDocuments documents;
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        files << dir.path() + u'/' + QLatin1String(name);
        QFile f(files.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString config = dir.path() + QStringLiteral("/cfg");
    const QString runtime = dir.path() + QStringLiteral("/run");
    SingleInstance running(config, runtime);
    ASSERT_EQ(running.Start(), SingleInstance::Primary);
    QMainWindow window;
    window.show();
    InstanceHandOver handOver(&window);
    handOver.SetDocuments(&documents);
    // From here a received message goes the same way as in the program, from the socket through
    // Receive to the documents.
    QObject::connect(&running, &SingleInstance::MessageReceived, &handOver, &InstanceHandOver::Receive);

    // Each call plays a whole second start with the same two folders. It counts as Secondary
    // because `running` holds the primary place, and gives false if that or the sending fails.
    auto send = [&](const QString& file) {
        SingleInstance start(config, runtime);
        return start.Start() == SingleInstance::Secondary && start.Send(file, 10000);
    };
    // The second and third start come while the first file is still opening.
    documents.whileOpening = [&] {
        // This runs inside the opening of a.txt, in a nested event loop, so both messages arrive
        // while `depth` is 1. The && sends c.txt after b.txt was sent, which fixes the expected
        // order.
        EXPECT_TRUE(whileServing([&] { return send(files[1]) && send(files[2]); }));
    };
    EXPECT_TRUE(whileServing([&] { return send(files[0]); }));
    // A successful send does not say that the file is open yet, so the loop goes on until three
    // openings are recorded or the time is up.
    QDeadlineTimer deadline(20000);
    while (documents.openedFiles.size() < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(documents.openedFiles, files);
    EXPECT_EQ(documents.deepest, 1) << "a hand-over never opens inside another";
}

// ---- the program itself ----

// Starts the editor and waits until it listens for second starts and for a termination.
void startEditor(QProcess& p, const QString& user, const QString& cfg)
{
    p.setProcessEnvironment(programEnvironment(user, cfg));
    p.start(QStringLiteral(TALDRIX_EXE), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const QString socket = SingleInstance::SocketPath(cfg, SingleInstance::DefaultRuntimeFolder());
    QDeadlineTimer deadline(60000);
    // Both signs are needed: the socket for a later second start, the handler for a later
    // terminate(). The wait in the body doubles as a short sleep and lets QProcess notice an early
    // end, which leaves the loop too.
    while (!(QFileInfo::exists(socket) && catchesTermination(p.processId())) && !deadline.hasExpired() &&
           p.state() == QProcess::Running)
        p.waitForFinished(10);
    ASSERT_EQ(p.state(), QProcess::Running) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
}

int secondStart(const QString& user, const QString& cfg, const QStringList& args, const QString& cwd)
{
    QProcess p;
    p.setProcessEnvironment(programEnvironment(user, cfg));
    p.setWorkingDirectory(cwd);
    p.start(QStringLiteral(TALDRIX_EXE), args);
    // Ends by itself: a window would keep it running until it was closed.
    EXPECT_TRUE(p.waitForFinished(30000));
    // A crash would also end the process, so the kind of exit is checked apart from the code,
    // which is left to the caller.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    return p.exitCode();
}

TEST(SecondStart, RealSecondStartHandsOverAndEndsWithoutAWindow)
{
    QTemporaryDir dir;
    const QString user = dir.path() + QStringLiteral("/user");
    const QString cfg = dir.path() + QStringLiteral("/cfg");
    // Not a first run: the welcome wizard would hold the window back.
    QDir().mkpath(user);
    // Creates an empty file: the temporary object closes it at the end of the statement. The
    // folder has to be made first.
    QFile(user + QStringLiteral("/config.db")).open(QIODevice::WriteOnly);
    QProcess first;
    startEditor(first, user, cfg);
    Registry registry(cfg + QStringLiteral("/registry.ini"));
    // The registry entry holds the process id of the running editor, which lets the test tell
    // which instance wrote it last.
    EXPECT_EQ(registry.ReadInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 0), first.processId());

    EXPECT_EQ(secondStart(user, cfg, {QStringLiteral("notes.txt")}, dir.path()), 0);
    EXPECT_EQ(secondStart(user, cfg, {}, dir.path()), 0) << "nothing to hand over";
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(registry.Read(kTaldrixRegistryKey, QStringLiteral("OpenFile")).has_value()) << "the socket carries it";

    // With one instance switched off a second start is a whole editor, and the newest
    // one is named for scripts.
    registry.WriteBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), false);
    QProcess second;
    startEditor(second, user, cfg);
    // The socket of the first editor already exists, so startEditor waited just for the second
    // one's termination handler. The entry may be written later than that and is polled for.
    QDeadlineTimer deadline(30000);
    while (registry.ReadInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 0) != second.processId() &&
           !deadline.hasExpired())
        second.waitForFinished(10);
    EXPECT_EQ(registry.ReadInteger(kTaldrixRegistryKey, QStringLiteral("Handle"), 0), second.processId());
    second.terminate();
    EXPECT_TRUE(second.waitForFinished(60000));

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(60000));
    // terminate() sends SIGTERM on Unix. A normal exit with code 0 shows that the program handled
    // the signal and closed down by itself instead of being killed by it.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
