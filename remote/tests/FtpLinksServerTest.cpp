// Links on a real server (pyftpdlib lists a link to a folder as a folder in MLSD; vsftpd
// has LIST only): a release folder linking to a shared one, and a folder with links to
// itself. Walks never go through them. The links are made by the test in the served folder.

#include "FtpWindowRig.h"
#include "ServedFiles.h"
#include "remote/ftp/tests/FtpTestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTemporaryDir>

namespace {

bool PutServed(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() &&
           ::chmod(QFile::encodeName(path).constData(), 0666) == 0;
}

class RemoteLinksServers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        server = FtpTestServer::Load(QString::fromLatin1(GetParam()));
        if (!server) {
            if (const QString why = FtpTestServer::Unavailable(QString::fromLatin1(GetParam())); !why.isEmpty())
                GTEST_SKIP() << GetParam() << " is not available here: " << why.toStdString();
            FAIL() << "no endpoint for " << GetParam();
        }
        const QString marker = QStringLiteral("links-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
        const QString home = server->home == QLatin1String("/") ? QString() : server->home;
        served = server->root + home + QLatin1Char('/') + marker;
        remote = home + QLatin1Char('/') + marker;
        // www/old-release/shared -> ../shared; pub/here and pub/again -> .
        ASSERT_TRUE(MakeServed(served) && MakeServed(served + QStringLiteral("/www")) && MakeServed(served + QStringLiteral("/www/shared")) &&
                    MakeServed(served + QStringLiteral("/www/old-release")) && MakeServed(served + QStringLiteral("/pub")));
        ASSERT_TRUE(PutServed(served + QStringLiteral("/www/shared/upload.jpg"), "jpeg"));
        ASSERT_TRUE(PutServed(served + QStringLiteral("/www/old-release/index.php"), "<?php"));
        ASSERT_TRUE(QFile::link(QStringLiteral("../shared"), served + QStringLiteral("/www/old-release/shared")));
        ASSERT_TRUE(PutServed(served + QStringLiteral("/pub/a.txt"), "a"));
        ASSERT_TRUE(QFile::link(QStringLiteral("."), served + QStringLiteral("/pub/here")));
        ASSERT_TRUE(QFile::link(QStringLiteral("."), served + QStringLiteral("/pub/again")));
    }
    void TearDown() override
    {
        if (!served.isEmpty())
            QDir(served).removeRecursively();
    }

    void Connect(const QString& folder)
    {
        rig.window->lAdres->setText(server->host);
        rig.window->lPort->setText(QString::number(server->port));
        rig.window->lUzytkownik->setText(server->user);
        rig.window->lHaslo->setText(server->password);
        rig.window->lKatalog->setText(remote + folder);
        rig.window->lPassive->setChecked(true);
        ASSERT_EQ(rig.Connect(), 0) << rig.Errors().join(u'\n').toStdString();
        ASSERT_TRUE(Idle());
    }

    bool Idle()
    {
        return QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy && !rig.window->FTP[0].Lock(); }, 120000);
    }

    void Select(const QString& name)
    {
        TFtpFileList* list = rig.window->FTP[0].Lista;
        list->Selection()->clearSelection();
        for (int row = 0; row < list->Model()->Count(); ++row)
            if (list->Model()->Item(row).info.name == name)
                list->Selection()->select(list->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(list->SelectedRows().size(), 1);
    }

    std::optional<FtpTestServer> server;
    FtpWindowRig rig;
    QString served;
    QString remote;
    static inline int count = 0;
};

// Deleting the release folder takes the link with it and leaves the shared folder whole;
// the report names the link.
TEST_P(RemoteLinksServers, DeletingAFolderLeavesWhatItsLinksPointTo)
{
    ASSERT_NO_FATAL_FAILURE(Connect(QStringLiteral("/www")));
    ASSERT_NO_FATAL_FAILURE(Select(QStringLiteral("old-release")));
    rig.app.answers = {mrYes};
    rig.window->UsunElement(0);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(ReadAll(served + QStringLiteral("/www/shared/upload.jpg")), QByteArray("jpeg"));
    EXPECT_FALSE(QFileInfo::exists(served + QStringLiteral("/www/old-release")));
    EXPECT_EQ(rig.Names(0), QStringList{QStringLiteral("shared")});
    const QString report = rig.Errors().join(u'\n');
    EXPECT_TRUE(report.contains(QStringLiteral("old-release/shared"))) << report.toStdString();
}

// A folder with two links to itself downloads once, links left out and named.
TEST_P(RemoteLinksServers, DownloadOfAFolderLinkingToItselfEnds)
{
    ASSERT_NO_FATAL_FAILURE(Connect({}));
    ASSERT_NO_FATAL_FAILURE(Select(QStringLiteral("pub")));
    QTemporaryDir local;
    rig.window->PobierzPliki(0);
    QFileDialog* dialog = rig.window->PathDialog;
    ASSERT_TRUE(dialog && dialog->isVisible());
    dialog->setDirectory(local.path());
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Tree(local.path()), (QStringList{QStringLiteral("pub"), QStringLiteral("pub/a.txt")}));
    const QString report = rig.Errors().join(u'\n');
    EXPECT_TRUE(report.contains(QStringLiteral("pub/here")) && report.contains(QStringLiteral("pub/again"))) << report.toStdString();
}

// A synchronisation of the release folder passes the link by: nothing comes down through it
// and nothing goes up into what it points to.
TEST_P(RemoteLinksServers, SynchronisationPassesLinksBy)
{
    ASSERT_NO_FATAL_FAILURE(Connect({}));
    QTemporaryDir local;
    rig.window->SyncInstallationId = QStringLiteral("l1");
    auto result = std::make_shared<std::optional<bool>>();
    rig.window->SynchronizeFolders(0, local.path(), remote + QStringLiteral("/www/old-release"), [result](bool ok) { *result = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, 120000));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(**result, true);
    EXPECT_EQ(Tree(local.path()), QStringList{QStringLiteral("index.php")});
    EXPECT_EQ(Tree(served + QStringLiteral("/www/shared")), QStringList{QStringLiteral("upload.jpg")});
    const QString report = rig.Errors().join(u'\n');
    EXPECT_TRUE(report.contains(QStringLiteral("shared"))) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, RemoteLinksServers, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
