// taldrix-ftp-tree get|put|sync --host H --port P --user U --password-file F --folder DIR LOCAL
// The FTP window's transfers without a screen, for benchmarks: "get" connects in DIR and
// downloads its whole tree into the local folder LOCAL (walkGelTree); "put" connects in DIR
// and uploads every file of the local folder LOCAL as the window's open dialog hands a
// choice over (WyslijWybranePliki), ending when the list shows the result; "sync" connects
// in DIR and brings it and LOCAL into step (SynchronizeFolders), with a marker of its own
// so that one run follows another.
// Exit status: 0 done, 1 the connection or a transfer failed, 2 bad usage.

#include "remote/mFTP.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const auto usage = [] {
        std::fputs("usage: taldrix-ftp-tree get|put|sync --host H --port P --user U --password-file F --folder DIR LOCAL\n", stderr);
        return 2;
    };
    if (args.size() < 2)
        return usage();
    const QString mode = args.takeFirst();
    const QString local = QDir(args.takeLast()).absolutePath();
    if (mode != QLatin1String("get") && mode != QLatin1String("put") && mode != QLatin1String("sync"))
        return usage();
    TfFTP window(Workspace());
    window.SyncInstallationId = QStringLiteral("b130B130");
    window.TimerPing->stop();
    window.lPassive->setChecked(true);
    while (args.size() >= 2) {
        const QString a = args.takeFirst();
        const QString value = args.takeFirst();
        if (a == QLatin1String("--host")) {
            window.lAdres->setText(value);
        } else if (a == QLatin1String("--port")) {
            window.lPort->setText(value);
        } else if (a == QLatin1String("--user")) {
            window.lUzytkownik->setText(value);
        } else if (a == QLatin1String("--password-file")) {
            QFile file(value);
            if (!file.open(QIODevice::ReadOnly))
                return 2;
            window.lHaslo->setText(QString::fromUtf8(file.readAll()).trimmed());
        } else if (a == QLatin1String("--folder")) {
            window.lKatalog->setText(value);
        } else {
            return usage();
        }
    }
    if (!args.isEmpty())
        return usage();
    window.resize(800, 600);
    window.show();
    int status = 1;
    const auto quit = [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); };
    QTimer::singleShot(0, &window, [&] {
        window.NowePolaczenie(false, -1, [&](int K) {
            if (K < 0)
                return quit();
            if (mode == QLatin1String("sync")) {
                window.SynchronizeFolders(K, local + QLatin1Char('/'), window.lKatalog->text(), [&](bool ok) {
                    status = ok ? 0 : 1;
                    quit();
                });
                return;
            }
            if (mode == QLatin1String("get")) {
                if (!QDir().mkpath(local))
                    return quit();
                window.walkGelTree(K, local, [&](const FtpResult& r) {
                    status = r.ok() ? 0 : 1;
                    quit();
                });
                return;
            }
            // The files as the open dialog hands them over: choosing 500 names in Qt's
            // dialog is the dialog's cost, not the transfer's.
            QStringList files;
            for (const QString& name : QDir(local).entryList(QDir::Files))
                files << local + QLatin1Char('/') + name;
            if (files.isEmpty())
                return quit();
            window.WyslijWybranePliki(K, files);
            // The upload ends with the listing of the folder; then the slot is idle.
            auto* poll = new QTimer(&window);
            QObject::connect(poll, &QTimer::timeout, &window, [&, K, poll] {
                const TfFTP::FTPPanel& slot = window.FTP[size_t(K)];
                if (slot.Busy || slot.Lock())
                    return;
                poll->stop();
                status = 0;
                quit();
            });
            poll->start(10);
        });
    });
    app.exec();
    return status;
}
