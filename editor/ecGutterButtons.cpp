/*
 * Draws the two-cell fold-button picture pixel by pixel, and cuts single cells out of such a
 * picture with the background turned into real transparency. Both jobs share one convention: the
 * bottom-left pixel of the whole picture names the transparent colour.
 */
#include "editor/ecGutterButtons.h"

#include <QRect>

namespace {

constexpr int CellWidth = 9;
constexpr int CellHeight = 11;

void DrawCell(QImage& Image, int Left, bool Plus)
{
    const QRgb frame = ColorToQColor(clGray).rgb();
    const QRgb face = ColorToQColor(clWhite).rgb();
    const QRgb mark = ColorToQColor(clBlack).rgb();
    // Rows 0 and 10 stay transparent: the box is 9 x 9 from row 1, as high as it is wide.
    for (int y = 1; y < CellHeight - 1; ++y)
        for (int x = 0; x < CellWidth; ++x) {
            const bool edge = x == 0 || x == CellWidth - 1 || y == 1 || y == CellHeight - 2;
            Image.setPixel(Left + x, y, edge ? frame : face);
        }
    // The centre is column 4, row 5: the bar covers columns 2 to 6 and the upright rows 3 to 7, so
    // both strokes are 5 pixels long.
    const int midX = CellWidth / 2;
    const int midY = CellHeight / 2;
    for (int x = 2; x <= CellWidth - 3; ++x)
        Image.setPixel(Left + x, midY, mark);
    if (Plus)
        for (int y = midY - 2; y <= midY + 2; ++y)
            Image.setPixel(Left + midX, y, mark);
}

}  // namespace

QImage StockExpandButtons()
{
    QImage image(2 * CellWidth, CellHeight, QImage::Format_RGB32);
    image.fill(ColorToQColor(StockExpandButtonsTransparent));
    DrawCell(image, 0, false);
    DrawCell(image, CellWidth, true);
    return image;
}

QImage KeyedExpandButtonCell(const QImage& Buttons, const QRect& Source)
{
    if (Buttons.isNull() || Source.isEmpty())
        return QImage();
    // Read from the whole picture, not the cell, so both cells lose the same colour. Alpha is
    // forced to opaque here and in the comparison, so only the colour decides.
    const QRgb key = Buttons.pixel(0, Buttons.height() - 1) | 0xFF000000u;
    QImage cell = Buttons.copy(Source).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cell.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    return cell;
}
