#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QMenu>

QWidget* CodePageMenuShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    // The window only lends its menu to the picture; it is never shown.
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    QMenu* menu = window->mnStronaKodowa;
    // The check a Windows-1250 document puts on its page.
    for (QAction* item : menu->actions())
        item->setChecked(item->data().toInt() == 1250);
    menu->popup(QPoint(0, 0));
    return menu;
}
