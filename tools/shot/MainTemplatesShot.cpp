// The main window with the File menu open and its "Nowy" submenu beside it, listing the
// shipped document templates after "Dokument" and "Z szablonu".

#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Paints the menu as it shows when popped up at At (window coordinates).
void paintMenu(QPainter& painter, TfGlowny* window, QMenu* menu, QPoint at)
{
    menu->popup(window->mapToGlobal(at));
    settle();
    painter.drawPixmap(at, menu->grab());
}

}  // namespace

QWidget* MainTemplatesShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    auto* services = new MainWindowServices;
    services->SetWindow(window);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(1000, 640);
    window->show();
    settle();

    QPixmap picture = window->grab();
    QPainter painter(&picture);
    QMenuBar* bar = window->menuBar();
    QMenu* plik = window->mnPlik;
    auto* nowy = window->findChild<QMenu*>(QStringLiteral("mnNowy"));
    if (plik && nowy) {
        const QRect item = bar->actionGeometry(plik->menuAction());
        const QPoint fileAt = bar->mapTo(window, item.bottomLeft());
        plik->adjustSize();
        const QRect row = plik->actionGeometry(nowy->menuAction());
        plik->setActiveAction(nowy->menuAction());
        paintMenu(painter, window, plik, fileAt);
        plik->hide();
        paintMenu(painter, window, nowy, fileAt + QPoint(plik->sizeHint().width() - 2, row.top()));
        nowy->hide();
    }
    painter.end();
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    label->show();
    window->hide();
    QObject::connect(label, &QObject::destroyed, [window, services] {
        delete window;
        delete services;
    });
    return label;
}
