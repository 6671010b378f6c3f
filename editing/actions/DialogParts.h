#pragma once
// Parts the editing dialogs share: the white band at their top and their place on the
// screen.

#include <QString>

class QWidget;

// The band of a bold caption over an indented note (object name "Naglowek"), made as a
// child of Parent; the caller places it.
QWidget* MakeDialogHeader(QWidget* Parent, const QString& Caption, const QString& Comment);

// A window without a parent opens in the middle of its screen's free area rather than
// wherever the window system puts it; one with a parent is left to the parent's place.
void CenterOnScreen(QWidget* Window);
