// A remote document in the program against a loopback pyftpdlib server of the test's own,
// which the test can stop and start again as a server goes down and comes back: the
// keyboard after Ctrl+S, and a save after the connection dropped.

#include "app/Glowny.h"
#include "app/tests/QuietStart.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/SecretStore.h"
#include "platform/testing/FileBytes.h"
#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "remote/mHaslo.h"
#include "remote/ftp/FtpSession.h"
#include "storage/database/LumConfig.h"
#include "storage/database/MainConfig.h"
#include "workspace/ProjectFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest/QTest>

namespace {

const char* const kServer = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
port, user, password, root = sys.argv[1:5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
class Handler(FTPHandler):
    pass
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", int(port)), Handler)
print("gotowy", flush=True)
server.serve_forever()
)";

// Debian's interpreter, which the package python3-pyftpdlib serves, as the server fixtures use.
const QString kPython = QStringLiteral("/usr/bin/python3");

struct RemoteDocument : ::testing::Test {
    QTemporaryDir dir;
    AppFolders saved;
    QString root;
    int port = 0;
    const QString user = QStringLiteral("anna");
    const QString password = QStringLiteral("tajne-haslo");
    std::unique_ptr<QProcess> server;
    FakeAppServices services;
    FakeSecretStore secrets;
    std::unique_ptr<TfGlowny> window;
    MainConfigSource previousConfig;
    TfFTP* ftp = nullptr;

    void SetUp() override
    {
        if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")}) != 0)
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        saved = Folders();
        UseTemporaryFolders(dir);
        AppFolders f = Folders();
        f.tempFolder = dir.filePath(QStringLiteral("tmp/"));
        QDir().mkpath(f.tempFolder);
        SetFolders(f);
        root = dir.filePath(QStringLiteral("serwer"));
        QDir().mkpath(root);
        writeBytes(root + QStringLiteral("/plik.txt"), "pierwsza\n");
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
        StartServer();

        window = std::make_unique<TfGlowny>();
        previousConfig = RegisterMainConfig([this] { return window->Config(); });
        QuietStart(*window);
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
        window->resize(1100, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ftp = window->FTPRunSupport();
        ASSERT_TRUE(ftp);
        ftp->TimerPing->stop();
    }
    void TearDown() override
    {
        if (window) {
            if (ftp)
                for (int K = 0; K < TfFTP::SlotCount; ++K)
                    ftp->RozlaczPolaczenie(K);
            window.reset();
            RegisterMainConfig(std::move(previousConfig));
        }
        StopServer();
        if (!saved.dataFolder.isEmpty())
            SetFolders(saved);
    }

    void StartServer()
    {
        server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->start(kPython, {QStringLiteral("-c"), QString::fromUtf8(kServer), QString::number(port),
                                                 user, password, root});
        ASSERT_TRUE(server->waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->readAllStandardOutput().contains("gotowy"); }, 15000));
    }
    // The server goes away as a crashed or restarted one does: its connections simply end.
    void StopServer()
    {
        if (!server)
            return;
        server->kill();
        server->waitForFinished(10000);
        server.reset();
    }

    QString Shown() const { return QStringLiteral("ftp://%1@127.0.0.1:%2/plik.txt").arg(user).arg(port); }
    // Connects from the FTP page's form, the password typed there.
    void ConnectFromTheForm()
    {
        ftp->lAdres->setText(QStringLiteral("127.0.0.1"));
        ftp->lPort->setText(QString::number(port));
        ftp->lUzytkownik->setText(user);
        ftp->lHaslo->setText(password);
        ftp->lKatalog->setText(QStringLiteral("/"));
        ftp->lPassive->setChecked(true);
        QTest::mouseClick(ftp->btnPolacz, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].Lista && !ftp->FTP[0].Busy && ftp->FTP[0].FTP->IsConnected(); }, 30000))
            << Messages().toStdString();
    }
    TfOkno* OpenRemote()
    {
        window->OtworzPlik(Shown(), -1, 0);
        TfOkno* found = nullptr;
        QTest::qWaitFor([&] {
            for (TfOkno* okno : window->findChildren<TfOkno*>())
                if (okno->fShowName == Shown() && !okno->fClosing)
                    found = okno;
            return found != nullptr;
        }, 30000);
        return found;
    }
    // The editor has the keyboard, as after a click into it.
    void FocusEditor(TfOkno* okno)
    {
        window->SetActiveDocument(okno);
        okno->Edytor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([okno] { return okno->Edytor->hasFocus(); }, 5000));
    }
    // Keys go where the keyboard is, as a user's do.
    void Type(const QString& text)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClicks(target, text);
    }
    void SaveWithCtrlS(TfOkno* okno)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([okno] { return !okno->Uploading(); }, 30000));
    }
    // One pass of the keep-alive over the slots, its timer driven by the test; it ends
    // with the answers of the server (or of no server).
    void DriveKeepAlive()
    {
        for (int tick = 0; tick < TfFTP::PingEvery; ++tick)
            ftp->TimerPingTimer();
        // The NOOP's answer comes back through the event loop.
        QTest::qWaitFor([&] { return !ftp->FTP[0].FTP || !ftp->FTP[0].FTP->IsConnected(); }, 30000);
        QApplication::processEvents();
    }
    QString Messages() const
    {
        QStringList out;
        for (const auto& m : services.messages)
            out << m.body;
        return out.join(u'\n');
    }
};

TEST_F(RemoteDocument, KeysAfterRemoteSaveGoToTheEditor)
{
    ConnectFromTheForm();
    TfOkno* okno = OpenRemote();
    ASSERT_TRUE(okno) << Messages().toStdString();
    FocusEditor(okno);
    Type(QStringLiteral("a"));
    SaveWithCtrlS(okno);
    EXPECT_FALSE(okno->Modified()) << Messages().toStdString();
    EXPECT_EQ(bytesOf(root + QStringLiteral("/plik.txt")), QByteArray("apierwsza\n"));
    // Typed right after the save, with no click in between.
    Type(QStringLiteral("bc"));
    EXPECT_TRUE(okno->Edytor->hasFocus());
    EXPECT_TRUE(okno->Edytor->Text().startsWith(QStringLiteral("abcpierwsza"))) << okno->Edytor->Text().toStdString();
    EXPECT_TRUE(services.messages.empty()) << Messages().toStdString();
}

// The server went down while the document was open, and the keep-alive found the
// connection gone; the server came back. Ctrl+S connects again with the site the slot was
// made with, its password typed into the form and kept nowhere else, and the server has
// the text.
TEST_F(RemoteDocument, RemoteReconnectOnSaveAfterTheConnectionDropped)
{
    ConnectFromTheForm();
    TfOkno* okno = OpenRemote();
    ASSERT_TRUE(okno) << Messages().toStdString();
    StopServer();
    DriveKeepAlive();
    StartServer();
    // The form was cleared meanwhile, as after other work on the page.
    ftp->lHaslo->clear();
    FocusEditor(okno);
    Type(QStringLiteral("po restarcie "));
    SaveWithCtrlS(okno);
    EXPECT_FALSE(okno->Modified()) << Messages().toStdString();
    EXPECT_EQ(bytesOf(root + QStringLiteral("/plik.txt")), QByteArray("po restarcie pierwsza\n")) << Messages().toStdString();
    EXPECT_TRUE(services.messages.empty()) << Messages().toStdString();
    // No login was asked for.
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// The keep-alive finds the connection gone: its page stays and offers "Połącz ponownie",
// which opens it again in the same tab once the server is back; a save then goes through it.
TEST_F(RemoteDocument, RemoteReconnectOfADroppedSlotFromItsPage)
{
    ConnectFromTheForm();
    const QPointer<QWidget> page = ftp->FTP[0].Page;
    const int tabs = ftp->PC->count();
    TfOkno* okno = OpenRemote();
    ASSERT_TRUE(okno) << Messages().toStdString();
    StopServer();
    DriveKeepAlive();
    QPushButton* again = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        again = page ? page->findChild<QPushButton*>(QStringLiteral("btnPolaczPonownie")) : nullptr;
        return again && !again->isHidden();
    }, 30000)) << (ftp->FTP[0].Panel ? ftp->FTP[0].Panel->text().toStdString() : std::string("no panel")) << " page "
               << (page ? "kept" : "gone") << " " << Messages().toStdString();
    EXPECT_EQ(again->text(), QStringLiteral("Połącz ponownie"));
    EXPECT_EQ(ftp->PC->count(), tabs);

    StartServer();
    ftp->PC->setCurrentWidget(page);
    QTest::mouseClick(again, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].Lista && !ftp->FTP[0].Busy && ftp->FTP[0].FTP && ftp->FTP[0].FTP->IsConnected(); }, 30000))
        << Messages().toStdString();
    EXPECT_EQ(ftp->PC->count(), tabs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].Lista->Model()->Count() == 1; }, 30000));

    FocusEditor(okno);
    Type(QStringLiteral("znowu "));
    SaveWithCtrlS(okno);
    EXPECT_EQ(bytesOf(root + QStringLiteral("/plik.txt")), QByteArray("znowu pierwsza\n")) << Messages().toStdString();
    EXPECT_TRUE(services.messages.empty()) << Messages().toStdString();
}

// "Synchronizuj" on the page of a project whose server folder is written "/sync": the
// project's files reach that folder, and afterwards the FTP page's form names the folder
// as the server does, not as the project's address spells it ("//sync").
TEST_F(RemoteDocument, SyncFolderInTheFormIsTheServersAfterAProjectSynchronisation)
{
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sync")));
    const QString folder = dir.filePath(QStringLiteral("strona"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + QStringLiteral("/index.html"), "<p>strona</p>\n");
    const QString projectFile = folder + QStringLiteral("/strona.tx3");
    {
        QString error;
        std::unique_ptr<TProjectFile> project = TProjectFile::Open(projectFile, error);
        ASSERT_TRUE(project) << error.toStdString();
        project->SetValue(ProjectKey::Name, QStringLiteral("Strona"));
        project->SetValue(ProjectKey::FtpHost, QStringLiteral("127.0.0.1"));
        project->SetValue(ProjectKey::FtpPort, QString::number(port));
        project->SetValue(ProjectKey::FtpUsername, user);
        project->SetValue(ProjectKey::FtpDir, QStringLiteral("/sync"));
        project->SetBoolValue(ProjectKey::FtpPassive, true);
    }
    // The project names no password: the FTP page takes the account's from the store.
    secrets.secrets[FtpAccount(user, QStringLiteral("127.0.0.1"), port)] = password;
    window->OtworzPlik(projectFile);
    ASSERT_TRUE(window->ProjectOpen());
    window->mnPSynchronizacja->trigger();
    // The FTP window reports on the main window's status line.
    QLabel* status = window->StatusPanels[TfGlowny::PanelMessage];
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QStringLiteral("Zakończono synchronizacje")); }, 60000))
        << Messages().toStdString() << status->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->FTP[0].FTP && !ftp->FTP[0].Busy; }, 30000));
    EXPECT_EQ(bytesOf(root + QStringLiteral("/sync/index.html")), QByteArray("<p>strona</p>\n"));
    EXPECT_EQ(ftp->lKatalog->text(), QStringLiteral("/sync"));
    EXPECT_TRUE(services.messages.empty()) << Messages().toStdString();
}

using PolishTextsRemote = RemoteDocument;

// The main window's title names the document by its address, as its tab does; the
// program's private copy and the password stay out of sight.
TEST_F(PolishTextsRemote, TitleOfARemoteDocumentIsItsAddressWithoutThePassword)
{
    ConnectFromTheForm();
    TfOkno* okno = OpenRemote();
    ASSERT_TRUE(okno) << Messages().toStdString();
    FocusEditor(okno);
    okno->Edytor->setFocus();
    QApplication::processEvents();
    const QString title = window->windowTitle();
    EXPECT_TRUE(title.contains(QStringLiteral("[") + Shown() + u']')) << title.toStdString();
    EXPECT_FALSE(title.contains(okno->fFileName)) << title.toStdString();
    EXPECT_FALSE(title.contains(Folders().tempFolder)) << title.toStdString();
    EXPECT_FALSE(title.contains(password)) << title.toStdString();
}

// What the server or the transfer library said comes after a Polish sentence that says what
// failed, never alone.
TEST_F(PolishTextsRemote, ConnectErrorsSayWhatFailedInPolishBeforeTheLibrarysWords)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int nobody = closed.serverPort();
    closed.close();
    const struct {
        int port;
        QString password;
        const char* polish;
        const char* library;
    } cases[] = {
        {nobody, password, "Nie udało się połączyć z serwerem. Komunikat biblioteki: ", "port"},
        {port, QStringLiteral("zle-haslo"), "Serwer nie przyjął nazwy użytkownika lub hasła. Odpowiedź serwera: ",
         "Authentication failed"},
    };
    for (const auto& c : cases) {
        services.messages.clear();
        ftp->lAdres->setText(QStringLiteral("127.0.0.1"));
        ftp->lPort->setText(QString::number(c.port));
        ftp->lUzytkownik->setText(user);
        ftp->lHaslo->setText(c.password);
        ftp->lKatalog->setText(QStringLiteral("/"));
        QTest::mouseClick(ftp->btnPolacz, Qt::LeftButton);
        // A refused login asks again for the name and password, the reason above them;
        // other failures are told in a message.
        QString shown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (TfHaslo* login : window->findChildren<TfHaslo*>())
                if (login->isVisible()) {
                    shown = login->lKomentarz->text();
                    login->btnAnulujClick();
                }
            if (!services.messages.empty())
                shown = services.messages.front().body;
            return !shown.isEmpty();
        }, 30000)) << c.polish;
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.polish))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.library), Qt::CaseInsensitive)) << shown.toStdString();
    }
}

}  // namespace
