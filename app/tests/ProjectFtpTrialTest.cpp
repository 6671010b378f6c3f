// The project properties window's trial connection through the main window's host, over a
// real FTP session against the loopback pyftpdlib server: each outcome with its own message,
// the window's event loop running meanwhile, and a trial given up with its receiver.

#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "remote/ftp/tests/FtpTestServer.h"
#include "storage/FtpUrl.h"
#include "workspace/TfWlasciwosciProjektu.h"
#include "workspace/WorkspaceHost.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>

namespace {

struct Outcome {
    bool ok = false;
    QString error;
};

TEST(ProjectFtpTrial, EachOutcomeHasItsOwnMessageWhileTheWindowKeepsRunning)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    {
        FakeAppServices services;
        FakeSecretStore secrets;
        TfGlowny window;
        window.SetExitMode(TfGlowny::ExitForInstaller);
        window.SetLockKeyReader([] { return std::nullopt; });
        WorkspaceHost& host = window.WorkspaceServices();

        const QString home = server->home == QLatin1String("/") ? QString() : server->home;
        const QString marker = QStringLiteral("próba %1 zażółć gęślą").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(QDir().mkpath(server->root + home + u'/' + marker));
        // A port nobody listens on: taken and given back.
        int closedPort = 0;
        {
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }

        auto trial = [&](FtpTrialSettings s) {
            QObject receiver;
            std::optional<Outcome> outcome;
            // The user-interface thread stays free: a timer keeps ticking until the answer.
            int ticks = 0;
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
            ticker.start(1);
            host.TestFtpConnection(s, &receiver, [&](bool ok, const QString& error) { outcome = Outcome{ok, error}; });
            EXPECT_FALSE(outcome) << "the answer comes through the event loop";
            EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 40000));
            EXPECT_GT(ticks, 0);
            return outcome.value_or(Outcome{false, QStringLiteral("<no answer>")});
        };
        FtpTrialSettings good;
        good.host = server->host;
        good.port = server->port;
        good.user = server->user;
        good.password = server->password;
        good.passive = true;
        // Plain FTP: with TLS the trial would hold the server to a certificate from a CA the
        // system trusts, which the run's own test CA is not; every outcome shows without it.
        good.tls = int(FtpTlsMode::Off);

        FtpTrialSettings inFolder = good;
        inFolder.folder = home + u'/' + marker;
        const Outcome found = trial(inFolder);
        EXPECT_TRUE(found.ok) << found.error.toStdString();
        const Outcome plain = trial(good);
        EXPECT_TRUE(plain.ok) << plain.error.toStdString();

        FtpTrialSettings wrongPassword = good;
        wrongPassword.password = QStringLiteral("nie-to-hasło");
        FtpTrialSettings closed = good;
        closed.port = closedPort;
        FtpTrialSettings missing = good;
        missing.folder = home + QStringLiteral("/nie ma takiego");
        QStringList errors;
        for (const FtpTrialSettings& s : {wrongPassword, closed, missing}) {
            const Outcome o = trial(s);
            EXPECT_FALSE(o.ok);
            EXPECT_FALSE(o.error.isEmpty());
            EXPECT_FALSE(o.error.contains(QStringLiteral("nie-to-hasło"))) << "no password in a message";
            errors << o.error;
        }
        EXPECT_EQ(errors.removeDuplicates(), 0) << errors.join(u'\n').toStdString();

        // Given up: the receiver goes while the server is being asked; nothing answers.
        {
            bool answered = false;
            auto* receiver = new QObject;
            host.TestFtpConnection(inFolder, receiver, [&](bool, const QString&) { answered = true; });
            QCoreApplication::processEvents();
            delete receiver;
            QTest::qWait(200);
            EXPECT_FALSE(answered);
        }

        // Through the window's button: the success message, and the button back.
        TfWlasciwosciProjektu properties(&window);
        properties.lAdres->setText(server->host);
        properties.lPort->setText(QStringLiteral(" %1 ").arg(server->port));
        properties.lUzytkownik->setText(server->user);
        properties.lHaslo->setText(server->password);
        properties.lKatalog->setText(home + u'/' + marker);
        properties.lPassive->setChecked(true);
        properties.lTls->setCurrentIndex(properties.lTls->findData(int(FtpTlsMode::Off)));
        properties.btnPolacz->click();
        EXPECT_FALSE(properties.btnPolacz->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return properties.btnPolacz->isEnabled(); }, 40000));
        ASSERT_FALSE(services.messages.empty());
        EXPECT_EQ(services.messages.back().body, QStringLiteral("Udało się pomyślnie nawiązać połączenie z serwerem FTP."));
    }
    SetFolders(saved);
}

}  // namespace
