// The installer download window halfway through, and the message window over a page of its
// own that names the window it is shown in.

#include "app/update/TfAutoPobieranie.h"
#include "app/update/TfKomunikat.h"
#include "platform/AppFolders.h"
#include "platform/WebView.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>

QWidget* UpdateDownloadShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* form = new TfAutoPobieranie(nullptr, QUrl(QStringLiteral("https://aktualizacje.example/SetupTaldrix.exe")),
                                      QString(64, u'0'), Folders().dataFolder + QStringLiteral("update"));
    form->show();
    // The picture shows a transfer in progress: nothing is fetched.
    form->Timer->stop();
    form->GP->setTitle(QStringLiteral("Pobieranie pliku..."));
    form->HTTPWork(2 * 1024 * 1024, 4 * 1024 * 1024);
    return form;
}

QWidget* MessageWindowShot(const QString&)
{
    static QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("komunikat.html"));
    QFile f(page);
    if (f.open(QIODevice::WriteOnly))
        f.write("<html><head><meta charset=\"utf-8\"><title>Nowości w Taldrix</title></head>"
                "<body style=\"font-family: sans-serif\"><h2>Zażółć gęślą jaźń</h2>"
                "<p>Nowa wersja edytora jest już dostępna. Ta strona pokazuje się w oknie komunikatu; "
                "przycisk <b>Anuluj</b> zamyka okno.</p></body></html>");
    f.close();
    auto* form = new TfKomunikat(nullptr);
    form->show();
    if (form->Podglad) {
        QEventLoop loop;
        QObject::connect(form->Podglad, &WebView::LoadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        form->Podglad->Navigate(QUrl::fromLocalFile(page));
        loop.exec();
        // The engine paints in its own process a moment after the load.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return form;
}
