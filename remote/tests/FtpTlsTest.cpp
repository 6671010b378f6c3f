// The FTP window's TLS choice against a scripted server that knows no AUTH TLS: required
// TLS never sends the login in the clear, TLS where offered falls back to plain FTP and says
// so, and a new site starts with TLS where offered.

#include "FtpWindowRig.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "storage/FtpUrl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

TEST(FtpTls, NewSiteTakesTlsWhereOffered)
{
    FtpWindowRig rig;
    EXPECT_EQ(rig.window->lTls->currentText(), QStringLiteral("FTP przez TLS, jeśli serwer pozwala"));
    QStringList items;
    for (int i = 0; i < rig.window->lTls->count(); ++i)
        items << rig.window->lTls->itemText(i);
    EXPECT_EQ(items, (QStringList{"FTP przez TLS (wymagane)", "FTP przez TLS, jeśli serwer pozwala", "Zwykłe FTP"}));
    rig.window->lTls->setCurrentIndex(2);
    // "Nowy" (enabled only with a settings file, as in the profiles' tests).
    rig.window->btnNowyClick();
    EXPECT_EQ(rig.window->lTls->currentData().toInt(), int(FtpTlsMode::IfOffered));
}

TEST(FtpTls, ServerWithoutTls)
{
    struct Case {
        FtpTlsMode mode;
        bool connects;
    };
    for (const Case c : {Case{FtpTlsMode::Required, false}, Case{FtpTlsMode::IfOffered, true}, Case{FtpTlsMode::Off, true}}) {
        SCOPED_TRACE(int(c.mode));
        ScriptedFtpServer server;
        FtpWindowRig rig;
        rig.Settings(server.Port());
        rig.window->lTls->setCurrentIndex(rig.window->lTls->findData(int(c.mode)));
        const std::optional<int> K = rig.Connect();
        ASSERT_TRUE(K.has_value());
        EXPECT_EQ(*K, c.connects ? 0 : -1) << rig.Errors().join(u'\n').toStdString();
        EXPECT_EQ(server.Count("AUTH") > 0, c.mode != FtpTlsMode::Off);
        // Required: the refusal of AUTH ends it before the login is sent.
        EXPECT_EQ(server.Count("USER") > 0, c.connects);
        EXPECT_EQ(server.Count("PASS") > 0, c.connects);
        if (c.connects) {
            EXPECT_FALSE(rig.window->FTP[0].FTP->IsSecure());
            EXPECT_EQ(rig.window->PC->tabToolTip(rig.window->PC->indexOf(rig.window->FTP[0].Page)),
                      QStringLiteral("Połączenie nieszyfrowane"));
        } else {
            ASSERT_EQ(rig.Errors().size(), 1);
            EXPECT_TRUE(rig.Errors()[0].contains(QStringLiteral("TLS"))) << rig.Errors()[0].toStdString();
        }
    }
}

// An ftp:// address carries the site's choice to the connection it opens.
TEST(FtpTls, AddressChoosesTheMode)
{
    ScriptedFtpServer server;
    FtpWindowRig rig;
    auto open = [&](const QString& flags) {
        const QString url = QStringLiteral("ftp://tester:secret@127.0.0.1:%1/f.txt#%2").arg(server.Port()).arg(flags);
        auto K = std::make_shared<std::optional<int>>();
        rig.window->FindOrOpenURL(url, -1, [K](int k) { *K = k; });
        (void)QTest::qWaitFor([&] { return K->has_value(); }, 20000);
        return *K;
    };
    EXPECT_EQ(open(QStringLiteral("passive,tls-required")), std::optional<int>(-1));
    ASSERT_FALSE(rig.made.isEmpty());
    EXPECT_TRUE(rig.made.last().tls);
    EXPECT_FALSE(rig.made.last().tlsOptional);
    EXPECT_EQ(server.Count("USER"), 0);
    const int asked = server.Count("AUTH");
    EXPECT_GT(asked, 0);
    rig.app.messages.clear();
    EXPECT_EQ(open(QStringLiteral("passive,no-tls")), std::optional<int>(0));
    EXPECT_FALSE(rig.made.last().tls);
    EXPECT_EQ(server.Count("AUTH"), asked);
}

}  // namespace
