#pragma once
// The pictures of the main tool bar's buttons, drawn by the program itself at 16×16 (and
// twice that for dense screens) in the colours of the document tabs' page pictures.

#include "platform/DrawnIcon.h"

#include <QIcon>
#include <QStringList>

class QPainter;
class QRectF;

// "new", "open", "save", "cut", "copy", "paste", "undo", "redo", "find", "print"; an empty
// icon for any other name.
QIcon ToolIcon(const QString& Name);
// The names ToolIcon draws.
QStringList ToolIconNames();

// A sheet of paper with a folded corner and lines of text, within R of that grid.
void DrawPage(QPainter& p, const QRectF& R);
