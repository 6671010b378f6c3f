// The unprivileged runner where a root user keeps the project: the test program and the data
// it reads inside a folder only root may enter, as a checkout in root's 0700 home has them;
// and the way through such a folder, shared by runs side by side and closed by the last.

#include "platform/testing/FolderPassage.h"
#include "platform/testing/Unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set for the copy of this program that runs from inside the closed folder: its data file.
const char* const ProbeData = "TALDRIX_RUNNER_PROBE_DATA";

QByteArray Path(const QString& path)
{
    return QFile::encodeName(path);
}

// A folder's access list in numbers ("user::rwx,user:4321:--x,..."); empty without one.
QString AccessList(const QString& folder)
{
    if (acl_extended_file(Path(folder).constData()) != 1)
        return QString();
    acl_t acl = acl_get_file(Path(folder).constData(), ACL_TYPE_ACCESS);
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    const QString list = QString::fromLatin1(text);
    acl_free(text);
    acl_free(acl);
    return list;
}

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    return ::stat(Path(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A user and group no file here belongs to.
constexpr uid_t Stranger = 4321;
constexpr gid_t StrangersGroup = 4321;

}  // namespace

TEST(UnprivilegedRunner, RunsATestWhoseDataLiesInAFolderOnlyRootMayEnter)
{
    if (qEnvironmentVariableIsSet(ProbeData)) {
        // The copy: as root it hands the case over, as the unprivileged user it reads.
        TALDRIX_UNPRIVILEGED_ONLY();
        EXPECT_NE(::geteuid(), 0u);
        QFile data(qEnvironmentVariable(ProbeData));
        ASSERT_TRUE(data.open(QIODevice::ReadOnly)) << qPrintable(data.fileName()) << ": " << qPrintable(data.errorString());
        EXPECT_EQ(data.readAll(), QByteArray("dane testu\n"));
        return;
    }
    if (::geteuid() != 0 || qEnvironmentVariableIsEmpty("TALDRIX_TEST_USER"))
        GTEST_SKIP() << "only root hands tests over, and only with a user to run them as (TALDRIX_TEST_USER; "
                        "scripts/test.sh makes one)";

    // Root's home with a checkout in it: the folders inside open to all, the home to root alone.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString project = home.filePath(QStringLiteral("project"));
    const QString program =
        project + QStringLiteral("/build/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString data = project + QStringLiteral("/data/probe.txt");
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/build")));
    ASSERT_TRUE(QDir().mkpath(project + QStringLiteral("/data")));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("dane testu\n");
    }
    for (const auto& [path, mode] : {std::pair{home.path(), 0700}, {project, 0755}, {project + QStringLiteral("/build"), 0755},
                                     {project + QStringLiteral("/data"), 0755}, {program, 0755}, {data, 0644}})
        ASSERT_EQ(::chmod(Path(path).constData(), mode), 0) << qPrintable(path);

    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ProbeData), data);
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(program, {QStringLiteral("--gtest_filter=UnprivilegedRunner.RunsATestWhoseDataLiesInAFolderOnlyRootMayEnter")});
    ASSERT_TRUE(copy.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(copy.readAll());
    EXPECT_EQ(copy.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << qPrintable(output);
    EXPECT_FALSE(output.contains(QStringLiteral("SKIPPED"))) << qPrintable(output);
    // Closed again: its mode bits alone, no access list left behind.
    EXPECT_EQ(ModeOf(home.path()), 0700u);
    EXPECT_EQ(AccessList(home.path()), QString());
}

// Two runs side by side open a closed folder once; it stays open until the second ends, and
// only the folders closed to the user get an entry.
TEST(UnprivilegedRunner, RunsSideBySideShareTheWayAndTheLastClosesIt)
{
    QTemporaryDir dir;
    const QString closed = dir.filePath(QStringLiteral("closed"));
    const QString inner = closed + QStringLiteral("/open/inner");
    ASSERT_TRUE(QDir().mkpath(inner));
    ASSERT_EQ(::chmod(Path(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(Path(closed).constData(), 0750), 0);
    ASSERT_EQ(::chmod(Path(closed + QStringLiteral("/open")).constData(), 0711), 0);
    ASSERT_EQ(::chmod(Path(inner).constData(), 0755), 0);
    const QString entered =
        QStringLiteral("user::rwx,user:%1:--x,group::r-x,mask::r-x,other::---").arg(Stranger);

    std::optional<FolderPassage> first(std::in_place, Stranger, StrangersGroup, QStringList{inner});
    ASSERT_EQ(first->Error(), QString());
    EXPECT_EQ(first->Opened(), QStringList{closed});
    EXPECT_EQ(AccessList(closed), entered);
    EXPECT_EQ(AccessList(closed + QStringLiteral("/open")), QString());
    {
        const FolderPassage second(Stranger, StrangersGroup, {inner + QStringLiteral("/none"), inner});
        ASSERT_EQ(second.Error(), QString());
        EXPECT_EQ(second.Opened(), QStringList{closed});
        first.reset();
        EXPECT_EQ(AccessList(closed), entered);
    }
    EXPECT_EQ(AccessList(closed), QString());
    EXPECT_EQ(ModeOf(closed), 0750u);
}

// A folder with an access list of someone else's is left exactly as it is.
TEST(UnprivilegedRunner, LeavesAFolderWithItsOwnAccessListAlone)
{
    QTemporaryDir dir;
    const QString list = QStringLiteral("user::rwx,group::---,group:%1:r-x,mask::r-x,other::---").arg(StrangersGroup + 1);
    acl_t acl = acl_from_text(list.toLatin1().constData());
    ASSERT_EQ(acl_set_file(Path(dir.path()).constData(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
    const FolderPassage passage(Stranger, StrangersGroup, {dir.path()});
    EXPECT_EQ(passage.Error(), QString());
    EXPECT_EQ(passage.Opened(), QStringList());
    EXPECT_EQ(AccessList(dir.path()), list);
}
