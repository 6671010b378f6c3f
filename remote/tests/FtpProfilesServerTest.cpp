// A site profile against the pyftpdlib test server: saved with the file password store in a
// folder of the test's own, it connects after the window was made anew, its password coming
// from the store alone.

#include "FtpWindowRig.h"
#include "platform/SecretStoreBackends.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/ScriptedPrompt.h"
#include "remote/ftp/tests/FtpTestServer.h"
#include "storage/database/LumConfig.h"
#include "storage/database/MainConfig.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Waits for the store's answer to a lookup: the store runs its calls in order, so every
// call made before has been done by then.
SecretAnswer LookupNow(SecretStore& store, const QString& account)
{
    QObject receiver;
    std::optional<SecretAnswer> answer;
    store.Lookup(account, &receiver, [&](const SecretAnswer& a) { answer = a; });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 20000);
    return answer.value_or(SecretAnswer::Failed(QStringLiteral("no answer")));
}

TEST(FtpProfilesServer, SavedProfileConnectsAfterARestartWithThePasswordFromTheFileStore)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("dane/"));
    const QString settings = dir.filePath(QStringLiteral("ustawienia/"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(settings));
    BackgroundSecretStore store(nullptr, std::make_unique<SecretFileBackend>(data, settings));
    SecretStore* previousStore = RegisterSecretStore(&store);
    TLumConfig config(settings + QStringLiteral("config.db"), false);
    const MainConfigSource previousConfig = RegisterMainConfig([&] { return &config; });
    ScriptedPrompt prompt;
    const QString account = FtpAccount(server->user, server->host, server->port);

    {
        FtpWindowRig rig;
        rig.window->btnNowy->click();
        rig.window->lAdres->setText(server->host);
        rig.window->lPort->setText(QString::number(server->port));
        rig.window->lUzytkownik->setText(server->user);
        rig.window->lHaslo->setText(server->password);
        rig.window->lKatalog->setText(server->home);
        prompt.textAnswers.push_back(QStringLiteral("Serwer testowy"));
        rig.window->btnZapiszProfil->click();
        const SecretAnswer kept = LookupNow(store, account);
        ASSERT_TRUE(kept.found) << kept.error.toStdString();
        EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(u'\n').toStdString();
    }
    {
        FtpWindowRig rig;
        EXPECT_TRUE(rig.window->lHaslo->text().isEmpty());
        const QList<QListWidgetItem*> items = rig.window->sProfile->findItems(QStringLiteral("Serwer testowy"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        rig.window->sProfile->setCurrentItem(items.first());
        rig.window->sProfileDblClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.window->FTP[0].Page && rig.window->FTP[0].Panel && !rig.window->FTP[0].Panel->text().isEmpty(); }, 30000))
            << rig.Errors().join(u'\n').toStdString();
        ASSERT_EQ(rig.made.size(), 1);
        EXPECT_EQ(rig.made[0].password, server->password);
        EXPECT_FALSE(rig.Prompt());
        EXPECT_EQ(rig.window->PC->tabText(1), QStringLiteral("Serwer testowy"));
        EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(u'\n').toStdString();
        rig.window->RozlaczPolaczenie(0);
    }
    EXPECT_FALSE(bytesOf(config.FileName()).contains(server->password.toUtf8()));
    RegisterMainConfig(previousConfig);
    RegisterSecretStore(previousStore);
}

}  // namespace
