// The main window with a PHP document current: the HTML toolbar of the shipped menu file
// shows its buttons, and the drop-down of its headings button is open under it; with --tips
// the tool tip of the bold button shows instead.

#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

QWidget* MainPluginsShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    auto* services = new MainWindowServices;
    services->SetWindow(window);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(1280, 800);
    window->show();

    const QString shop = QDir(Folders().tempFolder).filePath(QStringLiteral("sklep.php"));
    QFile::copy(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"), shop);
    window->OtworzPliki({shop});
    AwaitDocumentAnalyses(window);
    window->OdswiezStatusyGlowne();
    settle();

    QPixmap picture = window->grab();
    if (ShotSwitch(QStringLiteral("tips"))) {
        for (QAction* item : window->toolBarHTML->actions()) {
            QWidget* button = window->toolBarHTML->widgetForAction(item);
            if (!button || item->text() != QStringLiteral("Pogrubienie"))
                continue;
            // The tool tip as the mouse resting on the button gets it, drawn where it shows.
            const QPoint at = button->rect().center();
            QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
            QApplication::sendEvent(button, &help);
            settle();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip) {
                    QPainter painter(&picture);
                    painter.drawPixmap(window->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->grab());
                }
            QToolTip::hideText();
            break;
        }
    }
    for (QAction* item : ShotSwitch(QStringLiteral("tips")) ? QList<QAction*>() : window->toolBarHTML->actions()) {
        auto* button = qobject_cast<QToolButton*>(window->toolBarHTML->widgetForAction(item));
        if (!button || !button->menu() || item->text() != QStringLiteral("Nagłówek"))
            continue;
        // The drop-down is a window of its own: the picture puts it under its button.
        QMenu* menu = button->menu();
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
        settle();
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        menu->hide();
        break;
    }
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    label->show();
    QObject::connect(label, &QObject::destroyed, [window, services] {
        delete window;
        delete services;
    });
    return label;
}
