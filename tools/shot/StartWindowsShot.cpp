// The splash, the About box and the start window.

#include "app/FileVersion.h"
#include "app/Glowny.h"
#include "app/StartWindows.h"
#include "app/Startup.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"
#include "workspace/start/TfAbout.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/start/TfStartForum.h"
#include "workspace/start/TfWizytowka.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

QWidget* SplashShot(const QString&)
{
    TfWizytowka* splash = ShowStartSplash(StartupSwitches{});
    // A stopped timer cannot fire during the event rounds that main runs before the grab.
    splash->Timer1->stop();
    // With --status the status line and its bar show, as while the start reports progress.
    if (const QString status = ShotOption(QStringLiteral("status")); !status.isEmpty()) {
        splash->Shape->show();
        splash->Opis->show();
        SplashStatus(status);
    }
    return splash;
}

QWidget* AboutShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* box = new TfAbout(VersionText(false), ShotOption(QStringLiteral("licence")));
    // toInt gives 0 for a missing or non-numeric value, so the first page is the default.
    box->PageControl1->setCurrentIndex(ShotOption(QStringLiteral("page")).toInt());
    box->show();
    return box;
}

QWidget* StartShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    // Three recent files, the oldest deleted since: it gets no link.
    const QString folder = Folders().dataFolder + QStringLiteral("projekty/");
    QDir().mkpath(folder);
    // The names are added in this order, so "stary.css" is the oldest entry and "index.html" the
    // newest.
    for (const char* name : {"stary.css", "sklep/koszyk.php", "index.html"}) {
        const QString path = folder + QString::fromLatin1(name);
        // "sklep/koszyk.php" lies in a subfolder, which has to exist before the file can be
        // created.
        QDir().mkpath(QFileInfo(path).path());
        // Opening for writing is enough to create an empty file; the temporary QFile closes it at
        // the end of the statement.
        QFile(path).open(QIODevice::WriteOnly);
        window->MRU1Add(path);
    }
    // Removed only after it was added, so the recent list still names a file that is gone by the
    // time the start window is built.
    QFile::remove(folder + QStringLiteral("stary.css"));
    window->ActionList->UpdateActions();
    auto* start = new TfStartForum(window->WorkspaceServices(), VersionText(false), window);
    start->show();
    return start;
}
