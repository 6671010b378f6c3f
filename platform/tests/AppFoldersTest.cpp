/*
 * Runs PrepareFolders against throwaway directories and checks both the paths it returns and what
 * it leaves on disk. Each test builds a scratch tree, points two environment variables into it
 * through a scoped guard, and only then makes the call, since the program folder is the sole
 * argument. Between them the tests cover creation from nothing, a partly filled user folder, and
 * paths that cannot be created.
 */
#include "platform/AppFolders.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the folder variables at a scratch place for one test and restores them.
class FolderEnv {
public:
    // The initializers read the old values before the body overwrites them, so the destructor has
    // them to put back.
    FolderEnv(const QString& user, const QString& config)
        : FUser(qgetenv("TALDRIX_USER_DIR")), FConfig(qgetenv("TALDRIX_CONFIG_DIR"))
    {
        qputenv("TALDRIX_USER_DIR", user.toUtf8());
        qputenv("TALDRIX_CONFIG_DIR", config.toUtf8());
    }
    ~FolderEnv()
    {
        qputenv("TALDRIX_USER_DIR", FUser);
        qputenv("TALDRIX_CONFIG_DIR", FConfig);
    }

private:
    QByteArray FUser, FConfig;
};

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Without the mask, a 0700 folder seen by its owner would also carry the ReadUser, WriteUser and
// ExeUser bits and never equal kOwnerOnly.
QFile::Permissions modeOf(const QString& path)
{
    // Qt reports the "user" bits as well; compare the owner/group/other ones only.
    return QFileInfo(path).permissions() &
           (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

}  // namespace

TEST(AppFolders, CreatesPrivateUserFoldersWithSubfolders)
{
    QTemporaryDir scratch;
    // Neither "deep" nor "user" exists yet, so the parent has to be created too.
    const QString user = scratch.path() + QStringLiteral("/deep/user");
    // Declared after scratch, so the variables are restored before the directory is deleted.
    FolderEnv env(user, scratch.path() + QStringLiteral("/cfg"));

    const AppFolders f = PrepareFolders(QStringLiteral("/opt/taldrix/bin"));
    EXPECT_EQ(f.programFolder, QStringLiteral("/opt/taldrix/bin/"));
    EXPECT_EQ(f.languageFolder, QStringLiteral("/opt/taldrix/bin/data/lang/polski/"));
    EXPECT_EQ(f.dataFolder, user + u'/');
    EXPECT_EQ(f.configFolder, scratch.path() + QStringLiteral("/cfg/"));
    // Unlike the folders above, this one comes back without a closing slash.
    EXPECT_FALSE(f.documentsFolder.endsWith(u'/'));

    EXPECT_EQ(modeOf(user), kOwnerOnly);
    for (const char* sub : {"data", "data/sfiles", "data/lexers", "update", "skins", "backups"}) {
        const QString path = user + u'/' + QLatin1String(sub);
        EXPECT_TRUE(QFileInfo(path).isDir()) << sub;
        EXPECT_EQ(modeOf(path), kOwnerOnly) << sub;
    }

    ASSERT_TRUE(f.tempFolder.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(f.tempFolder).isDir());
    EXPECT_EQ(modeOf(f.tempFolder), kOwnerOnly);
}

TEST(AppFolders, LeavesExistingFoldersAsTheyAre)
{
    QTemporaryDir scratch;
    const QString user = scratch.path() + QStringLiteral("/user");
    // Only "data" is made beforehand; "backups" stays missing, so one call meets both an existing
    // and an absent subfolder.
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/data")));
    QFile keep(user + QStringLiteral("/data/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    FolderEnv env(user, scratch.path() + QStringLiteral("/cfg"));

    PrepareFolders(QStringLiteral("/opt/t"));
    EXPECT_TRUE(QFile::exists(user + QStringLiteral("/data/keep.txt")));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/backups")).isDir());
}

TEST(AppFolders, UnusableUserFolderIsAClearError)
{
    QTemporaryDir scratch;
    // A regular file in the way: no one, not even root, can make a folder below it.
    const QString blocker = scratch.path() + QStringLiteral("/file");
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    {
        FolderEnv env(blocker + QStringLiteral("/user"), scratch.path() + QStringLiteral("/cfg"));
        // Caught by hand because EXPECT_THROW would not let the message be examined.
        try {
            PrepareFolders(QStringLiteral("/opt/t"));
            FAIL() << "expected EStartupError";
        } catch (const EStartupError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("danych użytkownika"))) << e.what();
            EXPECT_TRUE(e.Message().contains(blocker)) << e.what();
        }
    }
    {
        // Now the user folder can be made and only the configuration path is blocked.
        FolderEnv env(scratch.path() + QStringLiteral("/user"), blocker + QStringLiteral("/cfg"));
        EXPECT_THROW(PrepareFolders(QStringLiteral("/opt/t")), EStartupError);
    }
}
