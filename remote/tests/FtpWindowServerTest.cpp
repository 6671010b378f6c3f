// The FTP window against the loopback test servers (pyftpdlib: MLSD, a hostile port;
// vsftpd: LIST only, an anonymous account): connecting, a refused login answered in the
// prompt, and listings full of traps.

#include "FtpWindowRig.h"
#include "remote/ftp/tests/FtpTestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

void Fill(FtpWindowRig& rig, const FtpTestServer& server, const QString& user, const QString& password)
{
    rig.window->lAdres->setText(server.host);
    rig.window->lPort->setText(QString::number(server.port));
    rig.window->lUzytkownik->setText(user);
    rig.window->lHaslo->setText(password);
    rig.window->lKatalog->setText(server.home);
    rig.window->lPassive->setChecked(true);
}

class FtpWindowServers : public ::testing::TestWithParam<const char*> {};

// The served folder gets a folder and a file with Polish letters; a wrong login is
// answered in the prompt, and the listing shows both, the folder first.
TEST_P(FtpWindowServers, WrongLoginThenLogujListsTheFolder)
{
    FTP_TEST_SERVER(server, QString::fromLatin1(GetParam()));
    const QString served = server->root + (server->home == QLatin1String("/") ? QString() : server->home);
    const QString marker = QStringLiteral("okno-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir(served).mkpath(marker + QStringLiteral("/zażółć")));
    QFile file(served + QLatin1Char('/') + marker + QStringLiteral("/gęś.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("gęś") > 0);
    file.close();

    FtpWindowRig rig;
    // vsftpd serves anonymous logins only and takes any password: its refusal is for a login.
    const bool anonymous = server->user == QLatin1String("anonymous");
    Fill(rig, *server, anonymous ? QStringLiteral("nobody-here") : server->user,
         anonymous ? server->password : QStringLiteral("not-the-password"));
    rig.window->lKatalog->setText(server->home + (server->home.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + marker);
    int result = -2;
    rig.window->NowePolaczenie(true, -1, [&](int K) { result = K; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Prompt() || result != -2; }, 30000));
    TfHaslo* prompt = rig.Prompt();
    ASSERT_TRUE(prompt) << "result " << result << ": " << rig.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(prompt->lKomentarz->text().isEmpty());
    prompt->eNazwa->setText(server->user);
    prompt->eHaslo->setText(server->password);
    prompt->btnLogin->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != -2; }, 30000));
    ASSERT_EQ(result, 0) << rig.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rig.Names(0), (QStringList{QStringLiteral("zażółć"), QStringLiteral("gęś.txt")}));
    const FtpListModel* model = rig.window->FTP[0].Lista->Model();
    EXPECT_TRUE(model->Item(0).info.isdir);
    EXPECT_EQ(model->Item(1).texts[FtpListItem::Size], QStringLiteral("5 B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.window->FTP[0].Panel->text().isEmpty(); }, 30000));
    EXPECT_TRUE(rig.window->FTP[0].Panel->text().endsWith(QLatin1Char('/') + marker)) << rig.window->FTP[0].Panel->text().toStdString();

    // Up to the served folder, where the marker folder is listed.
    rig.window->mnCommands[TfFTP::cmDoGory]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Names(0).contains(marker); }, 30000));
    EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(QLatin1Char('\n')).toStdString();
    rig.window->RozlaczPolaczenie(0);
    QDir(served + QLatin1Char('/') + marker).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpWindowServers, ::testing::Values("pyftpdlib", "vsftpd"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Listings full of traps: names that would leave the folder or split a command, control
// characters, dot names, a 3 GiB file, two blanks in a name.
TEST(FtpWindowHostile, OnlyUsableEntriesAreListed)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    const struct {
        const char* user;
        QStringList names;
    } listings[] = {
        {"mlsd", {"docs", "a;b=c", "big.iso", "two  blanks"}},
        {"list", {"two  blanks", "big.iso", "latest", "ok.txt"}},
        {"dos", {"My Folder", "big.iso", "report.txt"}},
    };
    for (const auto& listing : listings) {
        FtpWindowRig rig;
        Fill(rig, *server, QString::fromLatin1(listing.user), QStringLiteral("any"));
        rig.window->lPort->setText(QString::number(server->hostilePort));
        rig.window->lKatalog->clear();
        ASSERT_EQ(rig.Connect(), 0) << listing.user << ": " << rig.Errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rig.Names(0), listing.names) << listing.user;
        const FtpListModel* model = rig.window->FTP[0].Lista->Model();
        for (int row = 0; row < model->Count(); ++row)
            if (model->Item(row).info.name == QLatin1String("big.iso")) {
                EXPECT_EQ(model->Item(row).texts[FtpListItem::Size], QStringLiteral("3072,00 MB")) << listing.user;
            }
        EXPECT_TRUE(rig.Errors().isEmpty()) << listing.user;
    }
}

}  // namespace
