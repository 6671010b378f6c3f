#pragma once
// The combo box for the single-line edits picture: its list dropped down, and the popup
// windows drawn into the picture where the screen shows them (they are windows of their
// own, outside any window's picture).

#include <QRect>

class QWidget;
class TSyntaxComboBox;

// A combo box with Polish entries at Geometry inside Parent (which must be shown), its
// list open with the entry that spans two lines selected, so the tool hint shows it whole.
TSyntaxComboBox* AddOpenComboBox(QWidget* Parent, const QRect& Geometry);
// A label holding the picture of Window with every open popup window (lists, tool hints)
// painted over it; the label owns Window.
QWidget* PictureWithPopups(QWidget* Window);
