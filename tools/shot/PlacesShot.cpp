/*
 * Builds a small site on disk and two saved places in a database, then shows the main window with
 * its places tree opened on that site. The order matters: folders, files and database rows exist
 * before the window is constructed, so it starts with them. The tree is unfolded only after the
 * window has been shown and the event loop has turned a few times.
 */
#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"
#include "tools/shot/Shots.h"
#include "workspace/mLumListView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

QWidget* PlacesShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    // A small web site the user works on, and a place on a disk that is not plugged in.
    const QString site = Folders().dataFolder + QStringLiteral("projekty/sklep/");
    // The folders come first because opening a QFile for writing does not create a missing parent:
    // css/style.css needs css to be there.
    for (const char* folder : {"css", "js", "img", "szablony"})
        QDir().mkpath(site + QString::fromLatin1(folder));
    for (const char* file : {"index.php", "koszyk.php", "zamówienia.txt", "README.md", "css/style.css",
                             "css/druk.css", "js/koszyk.js", "img/logo.png"}) {
        QFile f(site + QString::fromUtf8(file));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    {
        // The inner block ends this object's life before the main window is constructed, so the
        // two do not overlap here.
        TLumConfig config(Folders().dataFolder + QStringLiteral("config.db"), false);
        for (const auto& [caption, path] : {std::pair{QStringLiteral("Sklep"), site},
                                            std::pair{QStringLiteral("Pendrive"), QStringLiteral("/media/pendrive/strona/")}})
            config.LumDB()->ExecSQL(QStringLiteral("INSERT INTO tx_lists (idn, v1, v2) VALUES (100, ?, ?)"),
                                    {caption, path});
    }
    auto* window = new TfGlowny;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1280, 800);
    window->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window->resizeDocks({window->panelKatalogow}, {300}, Qt::Horizontal);
    if (TfLumListView* places = window->fMiejsca) {
        QTreeWidgetItem* sklep = places->Lista->topLevelItem(0);
        sklep->setExpanded(true);
        for (int i = 0; i < sklep->childCount(); ++i)
            if (sklep->child(i)->text(0) == QLatin1String("css"))
                sklep->child(i)->setExpanded(true);
        places->Lista->setCurrentItem(sklep->child(sklep->childCount() - 1));
    }
    return window;
}
