#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "storage/database/LumConfig.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

QWidget* MainLayoutShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    {
        // The settings a user's earlier session left: the folders on the left, the help
        // panel floating, the bottom side folded away with the tools panel in it.
        TLumConfig config(Folders().dataFolder + QStringLiteral("config.db"), false);
        const std::tuple<const char*, const char*, const char*> keys[] = {
            {"Windows", "SkinName", "Light Board (internal)"},
            {"Windows", "Left", "0"},
            {"Windows", "Top", "0"},
            {"Windows", "Width", "1100"},
            {"Windows", "Height", "700"},
            {"Windows", "State", "0"},
            {"spLeft", "Minimized", "0"},
            {"spBottom", "Minimized", "1"},
            {"Program", "TabKatalogi", "2"},
            {"Program", "TabWyniki", "1"},
            {"PN_panelKatalogow", "CurrentDock", "panelDockLeft"},
            {"PN_panelKatalogow", "Width", "260"},
            {"PN_panelKatalogow", "Visible", "1"},
            {"PN_panelNarzedzi", "CurrentDock", "panelDockBottom"},
            {"PN_panelNarzedzi", "Height", "180"},
            {"PN_panelNarzedzi", "Visible", "1"},
            {"PN_panelWynikow", "CurrentDock", ""},
            {"PN_panelWynikow", "Width", "340"},
            {"PN_panelWynikow", "Height", "240"},
            {"PN_panelWynikow", "Visible", "1"},
        };
        for (const auto& [section, name, value] : keys)
            config.SetValue(QString::fromLatin1(section), QString::fromLatin1(name), QString::fromUtf8(value));
    }
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    // The floating panel is a window of its own: it is drawn over the main window where
    // it stands, framed as the desktop would frame it.
    QPixmap picture = window->grab();
    {
        QPainter painter(&picture);
        QDockWidget* panel = window->panelWynikow;
        const QRect at(panel->geometry().topLeft() - window->geometry().topLeft(), panel->size());
        painter.drawPixmap(at.topLeft(), panel->grab());
        painter.setPen(QPen(Qt::darkGray, 2));
        painter.drawRect(at.adjusted(-1, -1, 0, 0));

        // The View menu opened, with the panels' items and their marks.
        QMenu* menu = window->mnWidok;
        const QRect title = window->menuBar()->actionGeometry(menu->menuAction());
        menu->popup(window->menuBar()->mapToGlobal(title.bottomLeft()));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
        menu->hide();
    }
    auto* shot = new QLabel;
    shot->setPixmap(picture);
    shot->resize(picture.size());
    QObject::connect(shot, &QObject::destroyed, [window] { delete window; });
    return shot;
}
