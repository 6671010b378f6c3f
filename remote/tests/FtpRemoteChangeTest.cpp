// A remote document's save against a scripted server whose file another upload changed
// after the download: the user is asked, and "Nie" keeps the server's file.

#include "FtpWindowRig.h"
#include "platform/testing/FileBytes.h"
#include "remote/testing/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct RemoteChangeRig {
    ScriptedFtpServer server;
    FtpWindowRig rig;
    QTemporaryDir dir;
    QString local = dir.filePath(QStringLiteral("kopia.html"));
    QString url;

    RemoteChangeRig()
    {
        server.SetAccount("anna", "tajne");
        server.AddFolder("/www");
        server.SetFile("/www/index.html", "as downloaded", "20250101000000");
        url = QStringLiteral("ftp://anna:tajne@127.0.0.1:%1/www/index.html#passive").arg(server.Port());
    }

    template <class Call>
    std::optional<bool> Answer(Call call)
    {
        auto answer = std::make_shared<std::optional<bool>>();
        call([answer](bool v) { *answer = v; });
        (void)QTest::qWaitFor([&] { return answer->has_value(); }, 30000);
        return *answer;
    }
    std::optional<bool> Get() { return Answer([&](auto done) { rig.window->GetFile(-1, url, local, done); }); }
    std::optional<bool> MayReplace() { return Answer([&](auto done) { rig.window->MayReplaceRemote(url, done); }); }
    std::optional<bool> Put() { return Answer([&](auto done) { rig.window->PutFile(-1, url, local, done); }); }
};

TEST(RemoteOutsideChange, SaveAsksWhenTheServersFileChanged)
{
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray modified;
        bool asked;
    };
    const Case cases[] = {
        {"unchanged", "as downloaded", "20250101000000", false},
        {"other size", "changed by someone else", "20250101000000", true},
        {"same size, other time", "as dOwnloaded", "20250301120000", true},
    };
    for (const Case& c : cases) {
        for (const int answer : {mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == mrYes ? " / Tak" : " / Nie"));
            RemoteChangeRig r;
            ASSERT_EQ(r.Get(), std::optional<bool>(true));
            r.server.SetFile("/www/index.html", c.content, c.modified);
            r.rig.app.answers = {answer};
            const bool replace = !c.asked || answer == mrYes;
            EXPECT_EQ(r.MayReplace(), std::optional<bool>(replace));
            EXPECT_EQ(r.rig.app.messages.size(), c.asked ? 1u : 0u);
            // The save goes on only when agreed to; either way the server's file is what
            // the user chose.
            if (replace) {
                ASSERT_EQ(r.Put(), std::optional<bool>(true));
            }
            EXPECT_EQ(r.server.File("/www/index.html"), replace ? QByteArray("as downloaded") : c.content);
        }
    }
}

// The program's own upload moves the known state on: the next save asks nothing.
TEST(RemoteOutsideChange, OwnUploadIsNoOutsideChange)
{
    RemoteChangeRig r;
    ASSERT_EQ(r.Get(), std::optional<bool>(true));
    writeBytes(r.local, "edited here, and longer");
    ASSERT_EQ(r.Put(), std::optional<bool>(true));
    EXPECT_EQ(r.MayReplace(), std::optional<bool>(true));
    EXPECT_TRUE(r.rig.app.messages.empty());
}

}  // namespace
