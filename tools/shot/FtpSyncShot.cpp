/*
 * Builds a picture of an FTP folder synchronisation caught in the middle of an upload. Project
 * files go into a temporary directory, and a scripted server answers the FTP window, whose
 * statuses pass through the host to the status bar below it. The steps depend on their order:
 * connect, let the connection slot come to rest, start the synchronisation, then wait until the
 * upload shows progress. Without a connection the frame is returned as it stands.
 */
#include "platform/testing/FakeAppServices.h"
#include "remote/mFTP.h"
#include "workspace/testing/FakeWorkspaceHost.h"
#include "remote/testing/ScriptedFtpServer.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The main window's status bar under the FTP window: where a run's statuses go.
struct StatusBarHost : FakeWorkspaceHost {
    explicit StatusBarHost(QStatusBar* bar)
    {
        // The guarded pointer turns null when the bar is deleted, so a later status is dropped.
        // The frame deletes its children in the order they were made, the bar before the window,
        // while the host lives until the window has gone.
        onStatus = [bar = QPointer<QStatusBar>(bar)](const QString& text) {
            if (bar)
                bar->showMessage(text);
        };
    }
};

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

}  // namespace

QWidget* FtpSyncShot()
{
    // A project folder with three files and an empty folder on the server to bring in step.
    // The scripted server takes the probe, then accepts the first upload and never finishes
    // it: the run stays where the picture shows it.
    auto* folder = new QTemporaryDir;
    const QString local = folder->path() + QStringLiteral("/strona/");
    QDir().mkpath(local);
    WriteFile(local + QStringLiteral("index.php"), "<?php echo 'Dzień dobry'; ?>\n");
    WriteFile(local + QStringLiteral("kontakt.php"), "<?php // formularz ?>\n");
    WriteFile(local + QStringLiteral("zdjęcie.jpg"), QByteArray(6 * 1024 * 1024, '\x5a'));
    auto* server = new ScriptedFtpServer;
    server->SetAccount("anna", "tajne-hasło");
    server->AddFolder("/www", {});
    server->AddFolder("/www/nowa", {});
    // In FTP, 150 opens a transfer and 226 completes it. The last STOR reply lacks the 226, so the
    // client is left waiting for the end of that upload.
    server->Override("STOR", "150 Ok to send data.\r\n226 Transfer complete.", 1);
    server->Override("DELE", "250 Deleted.", 1);
    server->Override("STOR", "150 Ok to send data.", 100);

    auto* frame = new QWidget;
    frame->resize(720, 540);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* mainStatus = new QStatusBar(frame);
    mainStatus->setSizeGripEnabled(false);
    auto* services = new FakeAppServices;
    auto* host = new StatusBarHost(mainStatus);
    auto* window = new TfFTP(*host, frame);
    layout->addWidget(window, 1);
    layout->addWidget(mainStatus);
    // The host goes once the window that reports through it has gone.
    QObject::connect(window, &QObject::destroyed, [host] { delete host; });
    QObject::connect(frame, &QObject::destroyed, [folder, server, services] {
        delete services;
        delete server;
        delete folder;
    });
    // Stopped before the first wait, as the event processing in settle would let it fire during
    // the scripted exchange.
    window->TimerPing->stop();
    window->SyncInstallationId = QStringLiteral("k512C907");
    window->lAdres->setText(QStringLiteral("127.0.0.1"));
    window->lPort->setText(QString::number(server->Port()));
    window->lUzytkownik->setText(QStringLiteral("anna"));
    window->lHaslo->setText(QStringLiteral("tajne-hasło"));
    window->lKatalog->setText(QStringLiteral("/www"));
    window->lPassive->setChecked(true);
    window->fName = QStringLiteral("Strona firmowa");
    frame->show();

    // Runs events until done() holds or 10 seconds have passed. A timeout is not reported, so the
    // code after a wait must check the state itself, as the test of K does.
    const auto settle = [](auto done) {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    int K = -1;
    bool connected = false;
    window->NowePolaczenie(true, -1, [&](int slot) {
        K = slot;
        connected = true;
    });
    settle([&] { return connected; });
    if (K < 0)
        return frame;
    settle([&] { return !window->FTP[size_t(K)].Busy && !window->FTP[size_t(K)].Lock(); });
    window->mnRaport->trigger();
    window->SynchronizeFolders(K, local, QStringLiteral("/www/nowa"));
    // The status text alone is not enough: the bar must also have moved off 0.
    settle([&] { return mainStatus->currentMessage().startsWith(QStringLiteral("FTP: Wysyłanie")) && window->pasek->value() > 0; });
    return frame;
}
