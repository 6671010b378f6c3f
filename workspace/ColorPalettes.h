#pragma once
// Palette files and the palettes the colour palette window offers. A palette file is 8-bit
// text in the ANSI code page: the magic line, a name line whose first character is dropped,
// then one "red green blue" line per colour. No widgets: the window and the tests share it.

#include "platform/Color.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QIODevice;

// One entry of a palette slot, in the order the slots keep them.
struct TPaletteColor {
    int Blue = -1;  // -1: past the palette's last colour
    int Green = -1;
    int Red = -1;

    bool IsEnd() const { return Blue == -1; }
    // The colour value ($00BBGGRR).
    TColor Color() const { return RGBColor(Red, Green, Blue); }
};

constexpr int PaletteSlotCount = 21;
constexpr int PaletteSlotSize = 257;  // 256 colours and room for the end marker
constexpr int PaletteFileMax = 50;    // pal1.pal ... pal50.pal

using TPaletteSlot = std::array<TPaletteColor, PaletteSlotSize>;

struct TPaletteFile {
    QString Name;
    TPaletteSlot Slot;  // the colours, then end markers
};

// The first line a palette file must hold, compared with case.
QString PaletteMagicLine();

// Reads a palette from the device: nothing when the first line is not the magic line or no
// name line follows. A colour line's numbers that do not parse count as 0 and are clamped to
// 0-255; a blue of -1 ends the palette there. A last line that is blank closes the list and is
// no colour; at most 256 colours are taken, so the device is never read past that.
std::optional<TPaletteFile> ReadPalette(QIODevice& Device);

// The 16 colours of the built-in palette "Windows 16".
TPaletteFile Windows16Palette();

// The palettes the window lists: the valid files "pal1.pal" ... "pal50.pal" of Folder in that
// order, at most 21, then "Windows 16" when there is room for it.
std::vector<TPaletteFile> LoadPalettes(const QString& Folder);

// The colours of a slot up to its end marker.
std::vector<TColor> PaletteColors(const TPaletteSlot& Slot);
