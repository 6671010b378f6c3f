#pragma once
// The white band at the top of the editing dialogs: a bold caption over an indented note.

#include <QString>

class QWidget;

// Makes the band (object name "Naglowek") as a child of Parent; the caller places it.
QWidget* MakeDialogHeader(QWidget* Parent, const QString& Caption, const QString& Comment);
