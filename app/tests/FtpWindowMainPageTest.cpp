// The FTP window in the main window: made when the folders panel first shows its page
// "FTP", reached from the View menu and the page's tab as a user does, answered by the
// document host, and connected to the loopback pyftpdlib server.

#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "document/DocumentHost.h"
#include "document/FtpUpload.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/ScriptedPrompt.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/ftp/FtpSession.h"
#include "storage/database/LumConfig.h"
#include "storage/database/MainConfig.h"
#include "remote/ftp/tests/FtpTestServer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <QtTest/qtestmouse.h>

namespace {

TEST(FtpWindowMainPage, OpensFromTheFoldersPanelAndConnects)
{
    FTP_TEST_SERVER(server, QStringLiteral("pyftpdlib"));
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    {
        FakeAppServices services;
        FakeSecretStore secrets;
        ScriptedPrompt prompt;
        TfGlowny window;
        window.SetExitMode(TfGlowny::ExitForInstaller);
        // As the program's services register it: the profiles live in the window's settings.
        struct ConfigRegistration {
            MainConfigSource previous;
            ~ConfigRegistration() { RegisterMainConfig(std::move(previous)); }
        } registration{RegisterMainConfig([&] { return window.Config(); })};
        window.SetLockKeyReader([] { return std::nullopt; });
        window.resize(1100, 700);
        window.show();
        EXPECT_EQ(window.fFTP, nullptr);
        // Documents upload through the main window, which makes the FTP window when needed.
        EXPECT_TRUE(dynamic_cast<FtpUpload*>(window.Documents().fFTP()));

        // With the panel closed: View → "Panel: Katalogi", then the tab "FTP".
        window.panelKatalogow->hide();
        QApplication::processEvents();
        QAction* item = window.mnWidok->findChild<QAction*>(QStringLiteral("mnpanelKatalogow"));
        ASSERT_TRUE(item);
        window.mnWidok->popup(window.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.mnWidok));
        window.mnWidok->setActiveAction(item);
        QTest::keyClick(window.mnWidok, Qt::Key_Return);
        ASSERT_TRUE(window.panelKatalogow->isVisible());
        EXPECT_EQ(window.fFTP, nullptr);
        QTabBar* tabs = window.PCKatalogi->tabBar();
        int ftpTab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("FTP"))
                ftpTab = i;
        ASSERT_GE(ftpTab, 0);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ftpTab).center());
        ASSERT_TRUE(window.fFTP);
        TfFTP* ftp = window.fFTP;
        EXPECT_EQ(ftp->objectName(), QStringLiteral("fFTP"));
        EXPECT_EQ(ftp->parentWidget(), window.PCKatalogi->widget(ftpTab));
        QApplication::processEvents();
        EXPECT_EQ(ftp->size(), ftp->parentWidget()->size());
        EXPECT_TRUE(ftp->isVisible());

        // Shown again later: the same window.
        window.PCKatalogi->setCurrentIndex(0);
        window.PCKatalogi->setCurrentIndex(ftpTab);
        EXPECT_EQ(window.fFTP, ftp);

        ftp->TimerPing->stop();
        // The loopback server's certificate comes from a CA made for the run; a new site
        // takes TLS where the server offers it.
        ftp->SessionFactory = [ca = server->caFile](FtpOptions options, QObject* parent) {
            options.caFile = ca;
            return new FtpSession(options, parent);
        };
        ftp->lAdres->setText(server->host);
        ftp->lPort->setText(QString::number(server->port));
        ftp->lUzytkownik->setText(server->user);
        ftp->lHaslo->setText(server->password);
        ftp->lPassive->setChecked(true);
        // Saved as a profile in the main window's settings file, its password in the store alone.
        prompt.textAnswers.push_back(QStringLiteral("Serwer testowy"));
        QTest::mouseClick(ftp->btnZapiszProfil, Qt::LeftButton);
        ASSERT_EQ(ftp->sProfile->count(), 1);
        EXPECT_EQ(ftp->sProfile->item(0)->text(), QStringLiteral("Serwer testowy"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !secrets.secrets.empty(); }, 5000));
        EXPECT_EQ(secrets.secrets.begin()->second, server->password);
        EXPECT_FALSE(bytesOf(window.Config()->FileName()).contains(server->password.toUtf8()));
        QTest::mouseClick(ftp->btnPolacz, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].Page && !ftp->FTP[0].Busy && ftp->btnPolacz->isEnabled(); }, 30000));
        EXPECT_EQ(ftp->PC->currentWidget(), ftp->FTP[0].Page);
        EXPECT_TRUE(ftp->FTP[0].Lista->isVisible());
        EXPECT_TRUE(services.messages.empty()) << services.messages.front().body.toStdString();

        // "Wyślij" on the page's tool bar: the open dialog starts where the main window's does.
        const QString start = QDir(dir.path()).absolutePath();
        window.Documents().OpenDialog()->setDirectory(start);
        QAction* upload = nullptr;
        for (QAction* a : ftp->FTP[0].Tools->actions())
            if (a->property("ftpCommand").isValid() && a->property("ftpCommand").toInt() == TfFTP::cmWyslij)
                upload = a;
        ASSERT_TRUE(upload && upload->isEnabled());
        upload->trigger();
        ASSERT_TRUE(ftp->OpenDialog && ftp->OpenDialog->isVisible());
        EXPECT_EQ(ftp->OpenDialog->directory().absolutePath(), start);
        ftp->OpenDialog->reject();
        EXPECT_FALSE(ftp->FTP[0].Busy);
    }
    SetFolders(saved);
}

TEST(FtpWindowMainPage, TheMenuBarsAltLettersStillOpenTheirMenus)
{
    // The FTP form's labels take Alt+letters of their own; none may be one of the menu bar's,
    // or the key moves the focus into the form instead of opening the menu.
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    {
        FakeAppServices services;
        FakeSecretStore secrets;
        TfGlowny window;
        window.SetExitMode(TfGlowny::ExitForInstaller);
        window.SetLockKeyReader([] { return std::nullopt; });
        window.resize(1100, 700);
        window.show();
        // No start windows in the way of the keys.
        window.TimerStart->stop();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.panelKatalogow->show();
        QTabBar* tabs = window.PCKatalogi->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("FTP"))
                window.PCKatalogi->setCurrentIndex(i);
        ASSERT_TRUE(window.fFTP && window.fFTP->isVisible());
        // The keys come from a document's editor, where the user types.
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        writeBytes(path, "tekst");
        window.OtworzPliki({path});
        auto* okno = qobject_cast<TfOkno*>(window.ActiveOkno());
        ASSERT_TRUE(okno);
        for (QMenu* menu : {window.mnSzukaj, window.mnWidok, window.mnOpcje}) {
            SCOPED_TRACE(menu->title().toStdString());
            okno->Edytor->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 2000));
            const QKeySequence letter = QKeySequence::mnemonic(menu->title());
            ASSERT_FALSE(letter.isEmpty());
            QTest::keySequence(QApplication::focusWidget(), letter);
            EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
            // Escape twice: the menu closes, then the menu bar gives the keys back.
            QTest::keyClick(menu, Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
        }
    }
    SetFolders(saved);
}

}  // namespace
