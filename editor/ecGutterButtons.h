#pragma once
// The stock fold buttons of the gutter, drawn here rather than shipped as a file: an
// 18 x 11 image of two 9 x 11 cells, minus (left) and plus (right), each a framed 9 x 9
// box between a top and a bottom row in the transparent colour. A replacement image in
// the same layout works the same way.

#include "platform/Color.h"

#include <QImage>

// The colour the stock image leaves transparent (its bottom-left pixel).
inline constexpr TColor StockExpandButtonsTransparent = clFuchsia;

QImage StockExpandButtons();

// The cell `Source` of `Buttons` with every pixel of the colour of the image's bottom-left
// pixel made transparent; null for an empty source.
QImage KeyedExpandButtonCell(const QImage& Buttons, const QRect& Source);
