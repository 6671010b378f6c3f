/*
 * Grabs a window and a menu as pixmaps and sets them side by side in a new widget, because a menu
 * is a window of its own and is missing from a grab of the main one.
 */
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

QWidget* BesideMenu(QWidget* window, QMenu* menu)
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QPixmap main = window->grab();
    menu->adjustSize();
    const QPixmap items = menu->grab();
    auto* picture = new QWidget;
    picture->setAttribute(Qt::WA_DeleteOnClose);
    // Eight pixels part the two: widths 1280 and 200 give 1488.
    picture->resize(main.width() + items.width() + 8, std::max(main.height(), items.height()));
    auto* left = new QLabel(picture);
    left->setPixmap(main);
    left->move(0, 0);
    left->resize(main.size());
    auto* right = new QLabel(picture);
    right->setPixmap(items);
    right->move(main.width() + 8, 0);
    right->resize(items.size());
    window->hide();
    picture->show();
    return picture;
}

