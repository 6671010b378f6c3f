// The FTP window's TLS choice against the loopback pyftpdlib server, whose certificate
// comes from a CA made for the run: required TLS logs in protected and says so, a
// certificate that does not verify is refused with its reason, also where TLS was only
// preferred.

#include "FtpWindowRig.h"
#include "remote/ftp/tests/FtpTestServer.h"
#include "storage/FtpUrl.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Sessions of every window server test trust the CA of the loopback server they connect to.
const bool kTestCertificates = [] {
    FtpWindowRig::AdjustOptions = [](FtpOptions& options) {
        for (const char* name : {"pyftpdlib", "vsftpd"})
            if (const std::optional<FtpTestServer> server = FtpTestServer::Load(QString::fromLatin1(name));
                server && options.caFile.isEmpty() && (options.port == server->port || options.port == server->tlsPort))
                options.caFile = server->caFile;
    };
    return true;
}();

void ChooseTls(FtpWindowRig& rig, FtpTlsMode mode) { rig.window->lTls->setCurrentIndex(rig.window->lTls->findData(int(mode))); }

struct TlsCase {
    const char* name;
    FtpTlsMode mode;
    bool strictPort;     // the port that refuses USER and PASS until TLS is up
    bool trustTestCa;
    bool connects;
    const char* shown;   // in the status line after a login, or in the error
};

void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class FtpTlsWindow : public ::testing::TestWithParam<TlsCase> {};

TEST_P(FtpTlsWindow, ConnectsAsChosen)
{
    const TlsCase& c = GetParam();
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    const auto adjust = FtpWindowRig::AdjustOptions;
    if (!c.trustTestCa)
        FtpWindowRig::AdjustOptions = nullptr;  // the system's CAs, which never signed the test CA
    FtpWindowRig rig;
    rig.Settings(c.strictPort ? server->tlsPort : server->port, server->user, server->password);
    ChooseTls(rig, c.mode);
    const std::optional<int> K = rig.Connect();
    FtpWindowRig::AdjustOptions = adjust;
    ASSERT_TRUE(K.has_value());
    const QString errors = rig.Errors().join(u'\n');
    if (!c.connects) {
        EXPECT_EQ(*K, -1);
        EXPECT_FALSE(rig.window->FTP[0].FTP);
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.shown))) << errors.toStdString();
        EXPECT_FALSE(errors.contains(server->password));
        return;
    }
    ASSERT_EQ(*K, 0) << errors.toStdString();
    EXPECT_EQ(rig.window->FTP[0].FTP->IsSecure(), c.mode != FtpTlsMode::Off);
    const QString tip = rig.window->PC->tabToolTip(rig.window->PC->indexOf(rig.window->FTP[0].Page));
    EXPECT_TRUE(tip.contains(QString::fromUtf8(c.shown))) << tip.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pyftpdlib, FtpTlsWindow,
    ::testing::Values(TlsCase{"Required", FtpTlsMode::Required, true, true, true, "szyfrowane TLS"},
                      TlsCase{"IfOffered", FtpTlsMode::IfOffered, false, true, true, "szyfrowane TLS"},
                      TlsCase{"Plain", FtpTlsMode::Off, false, true, true, "nieszyfrowane"},
                      // A certificate that does not verify: refused with its reason, and
                      // never retried in the clear, also where TLS was only preferred.
                      TlsCase{"RequiredUnverified", FtpTlsMode::Required, false, false, false, "TLS"},
                      TlsCase{"IfOfferedUnverified", FtpTlsMode::IfOffered, false, false, false, "TLS"}),
    [](const ::testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

}  // namespace
