/*
 * Checks that a shipped file is copied into the user's folder just when nothing stands there yet,
 * using real files in a temporary tree. The fixture points the application folders at that tree,
 * so the one-argument call resolves a relative name against both folders, while the two-argument
 * call takes full paths.
 */
#include "app/CopyIfMissing.h"
#include "platform/AppFolders.h"
#include "platform/testing/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct FoldersFixture : ::testing::Test {
    QTemporaryDir dir;
    // Read during construction, before SetUp replaces the process-wide folders, so TearDown can
    // put the earlier ones back.
    AppFolders saved = Folders();
    // Built from dir, so dir has to stay declared above it.
    QString program = dir.filePath(QStringLiteral("prog/"));
    QString data = dir.filePath(QStringLiteral("user/"));

    void SetUp() override
    {
        AppFolders f;
        f.programFolder = program;
        f.dataFolder = data;
        SetFolders(f);
        QDir().mkpath(data + QStringLiteral("data"));
    }
    void TearDown() override { SetFolders(saved); }
};

}  // namespace

using CopyIfMissing_ = FoldersFixture;

TEST_F(CopyIfMissing_, CopiesOnlyWhenTheCopyIsMissing)
{
    writeBytes(program + QStringLiteral("data/Data.ecs"), "shipped");
    CopyIfMissing(QStringLiteral("data/Data.ecs"));
    EXPECT_EQ(bytesOf(data + QStringLiteral("data/Data.ecs")), "shipped");

    // Different bytes make an overwrite by the second call visible.
    writeBytes(data + QStringLiteral("data/Data.ecs"), "mine");
    CopyIfMissing(QStringLiteral("data/Data.ecs"));
    EXPECT_EQ(bytesOf(data + QStringLiteral("data/Data.ecs")), "mine");

    // A missing source and a folder that cannot take the copy are both silent.
    CopyIfMissing(QStringLiteral("data/Data.mrt"));
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("data/Data.mrt")));
    writeBytes(program + QStringLiteral("data/x.txt"), "x");
    CopyIfMissing(program + QStringLiteral("data/x.txt"), data + QStringLiteral("no/such/folder/x.txt"));
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("no/such/folder/x.txt")));
}

TEST_F(CopyIfMissing_, CopyOfAReadOnlyFileIsTheUsersToChange)
{
    const QString source = program + QStringLiteral("data/LexLib.lxl");
    writeBytes(source, "lib");
    // QFile::copy carries permissions over, so a plain copy would be read-only for the user too.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString target = data + QStringLiteral("data/lexers/LexLib.lxl");
    // The target's folder has to exist first, as CopyIfMissing does not create it.
    QDir().mkpath(QFileInfo(target).path());
    CopyIfMissing(source, target);
    EXPECT_EQ(bytesOf(target), "lib");
    EXPECT_TRUE(QFile::permissions(target) & QFile::WriteOwner);
}

TEST_F(CopyIfMissing_, ADanglingLinkIsLeftAlone)
{
    writeBytes(program + QStringLiteral("data/Data.ari"), "shipped");
    const QString link = data + QStringLiteral("data/Data.ari");
    // QFile::exists follows links and reports false here, so that test alone would take the name
    // as free.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), link));
    CopyIfMissing(QStringLiteral("data/Data.ari"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));
}
