#include "app/Glowny.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "remote/mFTP.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// A remote document as the program shows one once downloaded: the copy in the temporary
// folder, named by its address without a password in the tab, the caption and the status
// bar; the FTP page in front on the folders panel.
QWidget* FtpDocumentShot(const QString&)
{
    AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
    folders.tempFolder = folders.dataFolder + QStringLiteral("tmp/");
    QDir().mkpath(folders.tempFolder);
    SetFolders(folders);
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1280, 800);
    window->show();
    window->FTPRunSupport();
    const QString copy = folders.tempFolder + QStringLiteral("0~sklep.php");
    QFile::remove(copy);
    QFile::copy(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"), copy);
    if (TfOkno* okno = window->OtworzDokument(copy, false, QStringLiteral("ftp://anna@127.0.0.1:2121/www/sklep.php"))) {
        window->lastOkno = okno;
        window->ActivateLastWindow();
    }
    return window;
}
