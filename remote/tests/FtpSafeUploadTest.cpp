// Uploads from the FTP window ("Wyślij") over a file the server has, against a scripted
// server that cuts uploads short, misreports sizes or refuses renames: the server's file is
// replaced whole or left as it was, and the user hears which.

#include "FtpWindowRig.h"
#include "platform/testing/FileBytes.h"
#include "remote/testing/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QByteArray kOld = "<html>the page as it was</html>";

struct SafeUploadCase {
    const char* name;
    std::function<void(ScriptedFtpServer&)> script;
    bool replaced;          // the server holds the new file afterwards
    const char* told;       // part of the message the user sees; empty: none
    bool directStore;       // the target's own name was sent with STOR
};

void PrintTo(const SafeUploadCase& c, std::ostream* os) { *os << c.name; }

class SafeUpload : public ::testing::TestWithParam<SafeUploadCase> {};

TEST_P(SafeUpload, ServersFileIsReplacedWholeOrKept)
{
    const SafeUploadCase& c = GetParam();
    ScriptedFtpServer server;
    server.SetFile("/index.html", kOld);
    c.script(server);
    FtpWindowRig rig;
    rig.Settings(server.Port());
    ASSERT_EQ(rig.Connect(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy; }, 20000));

    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("index.html"));
    QByteArray payload(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7 + i / 251);
    writeBytes(local, payload);
    rig.window->WyslijWybranePliki(0, {local});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy; }, 30000));

    const std::optional<QByteArray> held = server.File("/index.html");
    ASSERT_TRUE(held.has_value());
    if (c.replaced) {
        EXPECT_TRUE(*held == payload) << held->size() << " bytes";
    } else if (!c.directStore) {
        EXPECT_EQ(*held, kOld);
    }
    // No upload's temporary file stays behind.
    EXPECT_EQ(server.FilePaths(), QList<QByteArray>{"/index.html"});
    EXPECT_EQ(server.Count("STOR", "index.html") > 0, c.directStore);
    const QString messages = rig.Errors().join(u'\n');
    if (*c.told) {
        EXPECT_TRUE(messages.contains(QString::fromUtf8(c.told))) << messages.toStdString();
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, SafeUpload,
    ::testing::Values(
        SafeUploadCase{"Renamed", [](ScriptedFtpServer&) {}, true, "", false},
        SafeUploadCase{"CutShort", [](ScriptedFtpServer& s) { s.CutUpload(64 * 1024); }, false, "pozostał bez zmian", false},
        SafeUploadCase{"SizeDiffers", [](ScriptedFtpServer& s) { s.Override("SIZE", "213 65536"); }, false, "pozostał bez zmian",
                       false},
        // A server without SIZE cannot tell; the rename still makes the replacement whole.
        SafeUploadCase{"NoSize", [](ScriptedFtpServer& s) { s.Override("SIZE", "502 Not implemented."); }, true, "", false},
        SafeUploadCase{"RenameRefused", [](ScriptedFtpServer& s) { s.Override("RNFR", "502 Not implemented."); }, true,
                       "wysłano je wprost", true},
        SafeUploadCase{"RenameRefusedThenCutShort",
                       [](ScriptedFtpServer& s) {
                           s.Override("RNFR", "502 Not implemented.");
                           s.CutUpload(64 * 1024, 1);
                       },
                       false, "kopia na serwerze jest teraz niepełna", true}),
    [](const ::testing::TestParamInfo<SafeUploadCase>& info) { return std::string(info.param.name); });

}  // namespace
