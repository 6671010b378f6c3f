#pragma once
// Measuring and drawing one line of text on a canvas, as the hints and gutters need it.

#include "platform/Canvas.h"

#include <QSize>
#include <QString>
#include <QStringView>

class QPainter;

// Width and height of `Count` characters of `S` from the 1-based `Index` (-1 = to the
// end), as one line with no mnemonic or tab processing; rounded up to whole pixels.
QSize CanvasTextExtent(const TCanvas& Canvas, QStringView S, int Index, int Count);
QSize CanvasTextExtent(QPainter& Painter, QStringView S, int Index, int Count);
// Draws `S` as one line with its top-left corner at (X, Y), in the canvas's font and pen.
void CanvasTextOut(TCanvas& Canvas, int X, int Y, const QString& S);
void CanvasTextOut(QPainter& Painter, int X, int Y, const QString& S);
