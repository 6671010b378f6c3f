// The main window with a document turned to one of its own pages: an HTML file on its
// preview page (through "Dokument/Podgląd", the page loaded), or a PHP file with the side
// panel on "Skrypt" holding the script template.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "document/PreviewDocument.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/WebView.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

QByteArray Fixture(const char* name)
{
    QFile fixture(QStringLiteral(TALDRIX_SHOT_DATA "/") + QString::fromLatin1(name));
    return fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
}

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

QWidget* DocumentPreviewShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(900, 560));
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("cennik.html"), Fixture("podglad.html"));
    if (!okno)
        return window;
    okno->Edytor->setFocus();
    Settle();
    window->ActionList->UpdateActions();
    window->acPrzelaczDokPod->Action()->trigger();
    if (okno->PreviewDocument && okno->PreviewDocument->fPodgladIE && okno->PreviewDocument->fPodgladIE->Preview) {
        // The engine loads in its own process: the picture waits for the page, within reason.
        QEventLoop loop;
        QObject::connect(okno->PreviewDocument->fPodgladIE->Preview, &WebView::LoadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Settle();
    return window;
}

QWidget* DocumentScriptShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(900, 560));
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("faktura.php"), Fixture("faktura.php"));
    if (!okno)
        return window;
    okno->SetSettings(3, 380);
    okno->mnSkrypt->trigger();
    if (auto* item = okno->findChild<QAction*>(QStringLiteral("mnSzablonSkryptu")))
        item->trigger();
    Settle();
    return window;
}
