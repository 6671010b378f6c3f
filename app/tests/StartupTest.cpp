#include "app/Startup.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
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

RunResult runProgram(const QString& userDir, const QString& configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TALDRIX_USER_DIR"), userDir);
    env.insert(QStringLiteral("TALDRIX_CONFIG_DIR"), configDir);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TALDRIX_EXE), {});
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(Startup, ProgramPreparesFoldersAndIdThenSaysWhatIsMissing)
{
    QTemporaryDir dir;
    const QString user = dir.path() + QStringLiteral("/user");
    const RunResult r = runProgram(user, dir.path() + QStringLiteral("/cfg"));
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Okno główne nie jest jeszcze częścią"))) << qPrintable(r.out);
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/backups")).isDir());

    QFile id(user + QStringLiteral("/tx3uniq.id"));
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    const QByteArray first = id.readAll();
    EXPECT_EQ(first.size(), 10);  // 8 characters and CR LF
    id.close();

    runProgram(user, dir.path() + QStringLiteral("/cfg"));
    ASSERT_TRUE(id.open(QIODevice::ReadOnly));
    EXPECT_EQ(id.readAll(), first) << "the id stays across starts";
}

TEST(Startup, UnusableUserFolderEndsWithAnErrorCode)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const RunResult r = runProgram(blocker.fileName() + QStringLiteral("/user"), dir.path() + QStringLiteral("/cfg"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nie można utworzyć folderu danych użytkownika"))) << qPrintable(r.err);
}
