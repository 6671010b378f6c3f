#include "platform/testing/Unprivileged.h"

#include "platform/testing/FolderPassage.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

UnprivilegedRun RunCurrentTestUnprivileged()
{
    UnprivilegedRun run;
    if (::geteuid() != 0)
        return run;
    const auto skip = [&run](const QString& why) {
        run.outcome = UnprivilegedRun::Skipped;
        run.report = QStringLiteral("running as root, whom file modes do not bind, and ") + why;
        return run;
    };
    const QByteArray user = qgetenv("TALDRIX_TEST_USER");
    if (user.isEmpty())
        return skip(QStringLiteral("no unprivileged user to run as (TALDRIX_TEST_USER; scripts/test.sh makes one)"));
    const passwd* account = ::getpwnam(user.constData());
    if (!account || account->pw_uid == 0)
        return skip(QStringLiteral("TALDRIX_TEST_USER=%1 is no unprivileged user here").arg(QString::fromLocal8Bit(user)));

    // A home and folders of its own: the test main makes its private folders under the
    // temporary folder, which the parent's may not let the user into.
    QTemporaryDir home(QStringLiteral("/tmp/taldrix-unprivileged-XXXXXX"));
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), account->pw_uid, account->pw_gid) != 0)
        return skip(QStringLiteral("no folder could be made for the user"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TALDRIX_USER_DIR", "TALDRIX_CONFIG_DIR", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), home.path());

    // The test program and the project's data it reads may lie in a folder only root may
    // enter (a checkout in root's home): the user is let through for this run alone.
    const FolderPassage passage(account->pw_uid, account->pw_gid,
                                {QCoreApplication::applicationFilePath(), QStringLiteral(TALDRIX_TESTED_SOURCE_DIR)});
    if (!passage.Error().isEmpty())
        return skip(QStringLiteral("the way to the test program could not be opened to %1: %2")
                        .arg(QString::fromLocal8Bit(user), passage.Error()));

    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(home.path());
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(account->pw_uid), QStringLiteral("--regid=%1").arg(account->pw_gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                            QString::fromUtf8(test->name()))});
    if (!child.waitForStarted())
        return skip(QStringLiteral("setpriv could not be started"));
    child.waitForFinished(300000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    // The user may still not reach the test program (a folder whose own access list shuts
    // it out, a program only root may run): that is no fault of the code under test.
    if (!output.contains(QStringLiteral("[ RUN      ]")))
        return skip(QStringLiteral("the test program did not start as %1:\n%2")
                        .arg(QString::fromLocal8Bit(user), output.trimmed()));
    if (output.contains(QStringLiteral("[  SKIPPED ]")))
        return skip(QStringLiteral("it was skipped as %1:\n%2").arg(QString::fromLocal8Bit(user), output.trimmed()));
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                        output.contains(QStringLiteral("[       OK ]"));
    run.outcome = passed ? UnprivilegedRun::Passed : UnprivilegedRun::Failed;
    run.report = output;
    return run;
}
