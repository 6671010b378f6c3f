/*
 * Swaps a widget for a label with its picture, and ties the widget's life to that label.
 */
#include "tools/shot/ShotPicture.h"

#include <QLabel>

QWidget* PictureInPlaceOf(QWidget* source, const QPixmap& picture)
{
    auto* shot = new QLabel;
    shot->setPixmap(picture);
    shot->resize(picture.size());
    // With source as the context, the connection ends if source is destroyed first, so it is not
    // deleted twice.
    QObject::connect(shot, &QObject::destroyed, source, [source] { delete source; });
    source->hide();
    shot->show();
    return shot;
}
