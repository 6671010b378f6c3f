/*
 * Shows the main window with its folder panel open on a made-up web site and one file selected.
 * The files are written first, then the window is shown and the panel pointed at their folder. The
 * event loop is then run by hand until the model lists the wanted file, since a row can be
 * selected only once the model has an index for it.
 */
#include "app/FileBrowserPage.h"
#include "app/FileBrowserPanel.h"
#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QTabWidget>
#include <QDeadlineTimer>
#include <QTreeView>

QWidget* BrowserShot(const QString&)
{
    // Has to come first, as the site's path below is built from what Folders() returns.
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    // A small web site in the temporary user folder, browsed as the user browses his own.
    const QString site = Folders().dataFolder + QStringLiteral("projekty/sklep");
    for (const char* folder : {"css", "js", "img", "szablony"})
        QDir().mkpath(site + u'/' + QString::fromLatin1(folder));
    for (const char* file : {"index.php", "koszyk.php", "zamówienia.txt", "README.md", "żółta strona.html",
                             ".htaccess"}) {
        // Read as UTF-8 because "żółta strona.html" has letters that Latin-1 lacks; the folder
        // names above are plain ASCII.
        QFile f(site + u'/' + QString::fromUtf8(file));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    auto* window = new TfGlowny;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
    window->resizeDocks({window->panelKatalogow}, {320}, Qt::Horizontal);
    window->PCKatalogi->setCurrentWidget(window->PCKatalogi->findChild<QWidget*>(QStringLiteral("pgKatalog")));
    FileBrowserPage* browser = FileBrowserPage::Of(*window);
    FileBrowserPanel* panel = browser ? browser->fKatalog.data() : nullptr;
    if (!panel)
        return window;
    panel->SetFolder(site);
    QListView* list = browser->ListaPlikow;
    // The model reads folders in the background: the picture waits for the site's files.
    QModelIndex chosen;
    // The wait ends on the pass that finds the file, or after 5 seconds with the index still
    // invalid, and then no file is selected below.
    const QDeadlineTimer deadline(5000);
    while (!chosen.isValid() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < panel->Model()->rowCount(root); ++row)
            if (panel->Model()->index(row, 0, root).data().toString() == QStringLiteral("zamówienia.txt"))
                chosen = panel->Model()->index(row, 0, root);
    }
    // The icons and the sorted order come a moment after the names.
    const QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    list->setCurrentIndex(chosen);
    list->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    panel->FolderTree()->scrollTo(panel->FolderTree()->currentIndex(), QAbstractItemView::PositionAtCenter);
    list->setFocus();
    return window;
}
