#include "app/Startup.h"
#include "app/tests/ProgramProcess.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

TEST(Startup, SwitchesDefaultOnAndFollowTheRegistry)
{
    QTemporaryDir dir;
    Registry reg(dir.path() + QStringLiteral("/registry.ini"));
    StartupSwitches s = ReadStartupSwitches(reg);
    EXPECT_TRUE(s.onlyOneInstance);
    EXPECT_TRUE(s.showStartForm);

    reg.WriteBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), false);
    reg.WriteString(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), QStringLiteral("0"));  // wrong type
    s = ReadStartupSwitches(reg);
    EXPECT_FALSE(s.onlyOneInstance);
    EXPECT_TRUE(s.showStartForm);
}

namespace {

struct RunResult {
    int exitCode;
    QString out;
    QString err;
};

// Starts the program and asks it to end as a desktop session does, as soon as it listens.
RunResult runAndTerminate(const QString& userDir, const QString& configDir)
{
    QProcess p;
    p.setProcessEnvironment(programEnvironment(userDir, configDir));
    p.start(QStringLiteral(TALDRIX_EXE), {});
    EXPECT_TRUE(p.waitForStarted(10000));
    QDeadlineTimer deadline(60000);
    while (!catchesTermination(p.processId()) && !deadline.hasExpired() && p.state() == QProcess::Running)
        p.waitForFinished(10);
    EXPECT_EQ(p.state(), QProcess::Running) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray readAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(Startup, WindowComesUpAndATerminationRequestClosesItInOrder)
{
    QTemporaryDir dir;
    const QString user = dir.path() + QStringLiteral("/user");
    const QString cfg = dir.path() + QStringLiteral("/cfg");
    // A slot left in the code page by an older program: it comes back as UTF-8 with a mark.
    QDir().mkpath(user + QStringLiteral("/data"));
    QFile slot(user + QStringLiteral("/data/clipboard3.txt"));
    ASSERT_TRUE(slot.open(QIODevice::WriteOnly));
    slot.write("Za\xBF\xF3\xB3\xE6");
    slot.close();

    const RunResult r = runAndTerminate(user, cfg);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/backups")).isDir());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/data/lexers/LexLib.lxl")).isFile()) << "copied at creation";
    // Written by the destruction the request led to.
    EXPECT_EQ(readAll(user + QStringLiteral("/data/clipboard3.txt")), QByteArray("\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n"));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/data/clipboard9.txt")).isFile());

    QFile id(user + QStringLiteral("/tx3uniq.id"));
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    const QByteArray first = id.readAll();
    EXPECT_EQ(first.size(), 10);  // 8 characters and CR LF
    id.close();

    EXPECT_EQ(runAndTerminate(user, cfg).exitCode, 0);
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    EXPECT_EQ(id.readAll(), first) << "the id stays across starts";
}

TEST(Startup, UnusableUserFolderEndsWithAnErrorCode)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess p;
    p.setProcessEnvironment(
        programEnvironment(blocker.fileName() + QStringLiteral("/user"), dir.path() + QStringLiteral("/cfg")));
    p.start(QStringLiteral(TALDRIX_EXE), {});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Nie można utworzyć folderu danych użytkownika"))) << qPrintable(err);
}
