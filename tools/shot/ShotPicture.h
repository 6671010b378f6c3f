#pragma once
// A shot made by painting several widgets into one picture: the picture is shown in place
// of the window it was taken from.

#include <QPixmap>

class QWidget;

// Shows `picture` in a window of its own and hides `source`, which goes with that window.
QWidget* PictureInPlaceOf(QWidget* source, const QPixmap& picture);
