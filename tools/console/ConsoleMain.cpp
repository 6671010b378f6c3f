// taldrix-console LINE: the main window's console runs one typed line, shown as the panel
// shows it, and the tool ends when the command has ended; prints the number of lines the
// view holds then. For timing the console panel beside a terminal (benchmarks).

#include "app/Glowny.h"
#include "editor/ecEmbObj.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppFolders.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: taldrix-console LINE\n";
        return 2;
    }
    // Fresh user folders: nothing of the user's settings is read or written.
    QTemporaryDir user;
    AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
    folders.dataFolder = user.filePath(QStringLiteral("user/"));
    // The settings are written there when the window goes.
    QDir().mkpath(folders.dataFolder);
    SetFolders(folders);
    TfGlowny window;
    window.SetExitMode(TfGlowny::ExitForInstaller);
    window.resize(1000, 700);
    window.show();
    window.PCNarzedzia->setCurrentWidget(window.pgKonsola);
    const QString line = app.arguments().at(1);
    QTimer::singleShot(0, &window, [&] {
        window.eKonsolaKomenda->setText(line);
        window.KonsolaWykonajKomende(line);
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, &window, [&] {
            if (!window.KonsolaZajeta())
                app.quit();
        });
        poll->start(1);
    });
    app.exec();
    window.KonsolaPokazWyniki();
    QTextStream(stdout) << window.KonsolaTextSource->Lines()->Count() << '\n';
    return 0;
}
