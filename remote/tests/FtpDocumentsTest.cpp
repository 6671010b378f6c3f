// Uploads of remote documents against a scripted server: a refusal is shown and answers
// false on the same connection; a connection that breaks under the upload is opened again
// in the same slot, three times at most.

#include "FtpWindowRig.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/FileBytes.h"
#include "remote/testing/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct UploadRig {
    ScriptedFtpServer server;
    FakeSecretStore secrets;
    FtpWindowRig rig;
    QTemporaryDir dir;
    QString local = dir.filePath(QStringLiteral("kopia.txt"));
    QString url;

    UploadRig()
    {
        server.SetAccount("anna", "tajne");
        server.AddFolder("/www");
        url = QStringLiteral("ftp://anna:tajne@127.0.0.1:%1/www/index.html#passive").arg(server.Port());
        writeBytes(local, "<p>treść</p>\n");
    }

    std::optional<bool> Put()
    {
        auto ok = std::make_shared<std::optional<bool>>();
        rig.window->PutFile(-1, url, local, [ok](bool v) { *ok = v; });
        (void)QTest::qWaitFor([&] { return ok->has_value(); }, 30000);
        return *ok;
    }
};

TEST(FtpDocuments, RefusedUploadIsShownAndFails)
{
    UploadRig u;
    u.server.Override("STOR", "552 Przekroczony limit miejsca.");
    EXPECT_EQ(u.Put(), std::optional<bool>(false));
    EXPECT_EQ(u.server.Connections(), 1);
    ASSERT_EQ(u.rig.Errors().size(), 1);
    EXPECT_TRUE(u.rig.Errors()[0].contains(QStringLiteral("limit"))) << u.rig.Errors()[0].toStdString();
    EXPECT_FALSE(u.rig.window->FTP[0].Busy);
    EXPECT_EQ(bytesOf(u.local), QByteArray("<p>treść</p>\n"));
}

TEST(FtpDocuments, BrokenConnectionsAreOpenedAgainThreeTimesAtMost)
{
    UploadRig u;
    u.server.Override("STOR", "421 Zamykam.", 4);
    EXPECT_EQ(u.Put(), std::optional<bool>(false));
    EXPECT_EQ(u.server.Count("STOR"), 4);
    EXPECT_EQ(u.server.Connections(), 4);
    EXPECT_TRUE(u.rig.Errors().isEmpty()) << u.rig.Errors().join(u'\n').toStdString();
    // Each time in the same slot.
    for (const FtpOptions& o : u.rig.made)
        EXPECT_EQ(o.password, QStringLiteral("tajne"));
    EXPECT_TRUE(u.rig.window->FTP[0].FTP);
    EXPECT_FALSE(u.rig.window->FTP[1].FTP);
}

}  // namespace
