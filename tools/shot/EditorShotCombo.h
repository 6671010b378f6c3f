#pragma once
// The open combo box of the single-line edits picture (editor --edits). The popup windows
// (the list, its tool hint) are windows of their own, outside the window's picture: the
// picture is taken here with them painted where the screen shows them.

#include <QRect>

class QWidget;

// Places a combo box with Polish entries (one indented, one of two lines) at Geometry in
// the shown Window, drops its list down with the two-line entry selected, so the tool hint
// shows it whole, and returns a label with the picture, owning Window. With --radix the
// radix list of the window's first spin edit that shows its selector button is open
// instead (a list closes when its edit loses the focus, so only one can be open).
QWidget* WithOpenComboBox(QWidget* Window, const QRect& Geometry);
