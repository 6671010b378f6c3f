// taldrix-ftp-list --host H --port P --user U --password-file F [--folder DIR] [--active]
// The FTP window as a user meets it, without a screen: connect from its settings, list the
// folder into the file list in report view, and end when the list is filled. Prints the
// number of rows (benchmarks compare this command with other clients' listings).
// Exit status: 0 listed, 1 the connection or listing failed, 2 bad usage.

#include "remote/FtpFileList.h"
#include "remote/mFTP.h"
#include "workspace/WorkspaceHost.h"

#include <QApplication>
#include <QCheckBox>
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
    TfFTP window(Workspace());
    window.TimerPing->stop();
    window.lPassive->setChecked(true);
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        const QString value = args.isEmpty() ? QString() : args.first();
        if (a == QLatin1String("--active")) {
            window.lPassive->setChecked(false);
            continue;
        }
        args.removeFirst();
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
            std::fputs("usage: taldrix-ftp-list --host H --port P --user U --password-file F [--folder DIR] [--active]\n", stderr);
            return 2;
        }
    }
    window.resize(800, 600);
    window.show();
    window.IkonyChangeClick(window.mnRaport);
    int status = 1;
    // Started inside the event loop, so that an answer given at once still ends it.
    QTimer::singleShot(0, &window, [&] {
        window.NowePolaczenie(false, -1, [&](int K) {
            if (K >= 0 && window.FTP[size_t(K)].Lista) {
                std::printf("%d\n", window.FTP[size_t(K)].Lista->Model()->Count());
                status = 0;
            }
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
    });
    app.exec();
    return status;
}
