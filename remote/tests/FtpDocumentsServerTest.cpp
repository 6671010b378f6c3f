// Remote documents through the FTP window against both loopback servers: the connection for
// an address found or opened, uploads and downloads byte for byte, whether a file is there,
// failures that keep the local copy, and an upload after the user closed the connection.

#include "FtpWindowRig.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/FileBytes.h"
#include "remote/ftp/tests/FtpTestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

struct Answer {
    std::optional<bool> ok;
    std::function<void(bool)> Take()
    {
        ok.reset();
        return [this](bool v) { ok = v; };
    }
    bool Wait()
    {
        (void)QTest::qWaitFor([&] { return ok.has_value(); }, 30000);
        return ok.value_or(false);
    }
};

int OpenFor(FtpWindowRig& rig, const QString& url)
{
    auto slot = std::make_shared<std::optional<int>>();
    rig.window->FindOrOpenURL(url, -1, [slot](int K) { *slot = K; });
    (void)QTest::qWaitFor([&] { return slot->has_value() || rig.Prompt(); }, 30000);
    return slot->value_or(-2);
}

class FtpDocumentsServers : public ::testing::TestWithParam<const char*> {};

TEST_P(FtpDocumentsServers, UploadDownloadAndExistsThroughOneConnection)
{
    FTP_TEST_SERVER(server, QString::fromLatin1(GetParam()));
    FakeSecretStore secrets;
    const QString served = server->root + (server->home == QLatin1String("/") ? QString() : server->home);
    const QString marker = QStringLiteral("dokumenty-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir(served).mkpath(marker));
    // The anonymous server writes as a user of its own.
    QFile::setPermissions(served + u'/' + marker, QFileDevice::Permissions(0x7777));
    const QString folder = (server->home == QLatin1String("/") ? QString() : server->home) + u'/' + marker;
    // The test password holds "#", which no address can carry: it comes from the store.
    secrets.secrets[FtpAccount(server->user, server->host, server->port)] = server->password;
    const QString base = QStringLiteral("ftp://%1@%2:%3%4/").arg(server->user, server->host).arg(server->port).arg(folder);
    const QString url = base + QStringLiteral("zażółć.txt#passive");
    QTemporaryDir local;
    const QByteArray bytes("nul\0 cr lf\r\n osiem bit\xff\xfe\x80 koniec\n", 36);
    const QString source = local.filePath(QStringLiteral("źródło"));
    writeBytes(source, bytes);

    FtpWindowRig rig;
    Answer answer;
    rig.window->PutFile(-1, url, source, answer.Take());
    ASSERT_TRUE(answer.Wait()) << rig.Errors().join(u'\n').toStdString();
    EXPECT_EQ(bytesOf(served + u'/' + marker + QStringLiteral("/zażółć.txt")), bytes);
    ASSERT_EQ(rig.made.size(), 1);
    EXPECT_EQ(rig.made[0].password, server->password);

    rig.window->FTPFileExists(-1, url, answer.Take());
    EXPECT_TRUE(answer.Wait());
    rig.window->FTPFileExists(-1, base + QStringLiteral("brak.txt#passive"), answer.Take());
    EXPECT_FALSE(answer.Wait());

    const QString copy = local.filePath(QStringLiteral("kopia"));
    rig.window->GetFile(-1, url, copy, answer.Take());
    ASSERT_TRUE(answer.Wait()) << rig.Errors().join(u'\n').toStdString();
    EXPECT_EQ(bytesOf(copy), bytes);
    // Another address of the same server and login is served by the same connection.
    EXPECT_EQ(OpenFor(rig, QStringLiteral("ftp://%1@%2:%3/x").arg(server->user, server->host).arg(server->port)), 0);
    EXPECT_EQ(rig.made.size(), 1);
    EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(u'\n').toStdString();

    // A missing file: nothing downloaded, the old copy as it was, the server's reply shown.
    writeBytes(copy, "stara kopia");
    rig.window->GetFile(-1, base + QStringLiteral("brak.txt#passive"), copy, answer.Take());
    EXPECT_FALSE(answer.Wait());
    EXPECT_EQ(bytesOf(copy), QByteArray("stara kopia"));
    EXPECT_EQ(rig.Errors().size(), 1);
    EXPECT_TRUE(QDir(local.path()).entryList(QDir::Files).size() == 2) << QDir(local.path()).entryList().join(u' ').toStdString();

    // The user closed the connection: the upload opens a new one from the address.
    rig.window->RozlaczPolaczenie(0);
    writeBytes(source, "druga wersja\r\n");
    rig.window->PutFile(-1, url, source, answer.Take());
    ASSERT_TRUE(answer.Wait()) << rig.Errors().join(u'\n').toStdString();
    EXPECT_EQ(bytesOf(served + u'/' + marker + QStringLiteral("/zażółć.txt")), QByteArray("druga wersja\r\n"));
    EXPECT_EQ(rig.made.size(), 2);
    // The slot is back in the folder it was in, and idle.
    EXPECT_FALSE(rig.window->FTP[0].Busy);
    rig.window->RozlaczPolaczenie(0);
    QDir(served + u'/' + marker).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpDocumentsServers, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Addresses without a password take the account's from the store; another password opens
// another connection; a capitalised scheme is still an FTP address.
TEST(FtpDocumentsPasswords, StorePasswordAndAnotherPassword)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    FakeSecretStore secrets;
    secrets.secrets[FtpAccount(server->user, server->host, server->port)] = server->password;
    FtpWindowRig rig;
    const QString address = QStringLiteral("FTP://%1@%2:%3%4/a.txt").arg(server->user, server->host).arg(server->port).arg(server->home);
    EXPECT_EQ(OpenFor(rig, address), 0) << rig.Errors().join(u'\n').toStdString();
    ASSERT_EQ(rig.made.size(), 1);
    EXPECT_EQ(rig.made[0].password, server->password);
    // The caption names the server and login, never the password.
    EXPECT_EQ(rig.window->fName, server->host + u':' + server->user);

    // Another password is another connection: refused here, the prompt asks, and Cancel gives none.
    const QString other = QStringLiteral("ftp://%1:inne:h/asło@%2:%3%4/a.txt").arg(server->user, server->host).arg(server->port).arg(server->home);
    EXPECT_EQ(OpenFor(rig, other), -2);
    ASSERT_TRUE(rig.Prompt());
    EXPECT_EQ(rig.made.size(), 2);
    EXPECT_EQ(rig.made[1].password, QStringLiteral("inne:h/asło"));
    rig.Prompt()->btnAnuluj->click();
    (void)QTest::qWaitFor([&] { return false; }, 50);
    EXPECT_EQ(rig.window->FTP[1].FTP, nullptr);
    rig.window->RozlaczPolaczenie(0);
}

// A password inside the address serves its connection; another password is another
// connection, and an address without one is served by the first that matches.
TEST(FtpDocumentsPasswords, PasswordInsideTheAddress)
{
    FTP_TEST_SERVER(server, QStringLiteral("vsftpd"));
    FakeSecretStore secrets;
    FtpWindowRig rig;
    const QString at = QStringLiteral("@%1:%2%3/a.txt").arg(server->host).arg(server->port).arg(server->home);
    EXPECT_EQ(OpenFor(rig, server->user + QStringLiteral(":pa:ss/w") + at), -1);  // no scheme
    EXPECT_EQ(OpenFor(rig, QStringLiteral("ftp://") + server->user + QStringLiteral(":pa:ss/w") + at), 0);
    EXPECT_EQ(OpenFor(rig, QStringLiteral("ftp://") + server->user + QStringLiteral(":inne") + at), 1);
    EXPECT_EQ(OpenFor(rig, QStringLiteral("ftp://") + server->user + QStringLiteral(":pa:ss/w") + at), 0);
    EXPECT_EQ(OpenFor(rig, QStringLiteral("ftp://") + server->user + at), 0);
    ASSERT_EQ(rig.made.size(), 2);
    EXPECT_EQ(rig.made[0].password, QStringLiteral("pa:ss/w"));
    EXPECT_EQ(rig.made[1].password, QStringLiteral("inne"));
    EXPECT_TRUE(secrets.calls.empty());
    rig.window->RozlaczPolaczenie(0);
    rig.window->RozlaczPolaczenie(1);
}

}  // namespace
