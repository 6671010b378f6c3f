/*
 * Reads palette files into fixed-size slots and gathers them into the list to offer. LoadPalettes
 * opens the numbered files in turn, lets ReadPalette accept or refuse each, and fills up with the
 * built-in palette. A slot starts out as end markers and is filled from the front, so
 * PaletteColors can stop at the first marker.
 */
#include "workspace/ColorPalettes.h"

#include "platform/CodePages.h"
#include "platform/FixedFormats.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

// The line feed goes first, since a carriage return is the last byte only after that; both
// line-ending styles then compare alike.
QByteArray ReadLine(QIODevice& Device)
{
    QByteArray line = Device.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A missing field counts as 0: a line "300 -5" gives red 255, green 0 and blue 0.
int Channel(const QList<QByteArray>& Fields, qsizetype Index)
{
    // Out of range values would spill into the neighbouring channels of the packed colour.
    return std::clamp(Index < Fields.size() ? StrToIntDef(QString::fromLatin1(Fields[Index]), 0) : 0, 0, 255);
}

}  // namespace

QString PaletteMagicLine() { return QStringLiteral("#Quindo:Palette:Type 1"); }

std::optional<TPaletteFile> ReadPalette(QIODevice& Device)
{
    if (Device.atEnd() || ReadLine(Device) != PaletteMagicLine().toLatin1())
        return std::nullopt;
    // A file that stops after the magic line names nothing: it is no palette to list.
    if (Device.atEnd())
        return std::nullopt;
    TPaletteFile palette;
    palette.Name = AnsiToUnicodeCP(ReadLine(Device).mid(1), CP_ACP);

    // One line more than a palette holds tells whether the last line read is the file's last.
    QList<QByteArray> lines;
    while (lines.size() < PaletteSlotSize && !Device.atEnd())
        lines << ReadLine(Device);
    // A full count of 257 means the last line is surplus, and 256 remain. With fewer, the file has
    // ended, and a blank last line is only its ending.
    if (lines.size() >= PaletteSlotSize)
        lines.resize(PaletteSlotSize - 1);
    else if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();

    qsizetype n = 0;
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        // Tested on the raw number, because Channel would clamp -1 to 0 and the marker would be
        // lost.
        if (fields.size() > 2 && StrToIntDef(QString::fromLatin1(fields[2]), 0) == -1)
            break;
        // Files give red, green, blue; slots keep blue first. At most 256 entries are set, so the
        // last one stays an end marker.
        palette.Slot[size_t(n++)] = {Channel(fields, 2), Channel(fields, 1), Channel(fields, 0)};
    }
    return palette;
}

TPaletteFile Windows16Palette()
{
    static const int rgb[16][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    TPaletteFile palette;
    palette.Name = QStringLiteral("Windows 16");
    for (size_t i = 0; i < 16; ++i)
        palette.Slot[i] = {rgb[i][2], rgb[i][1], rgb[i][0]};
    return palette;
}

std::vector<TPaletteFile> LoadPalettes(const QString& Folder)
{
    std::vector<TPaletteFile> palettes;
    const QDir dir(Folder);
    for (int n = 1; n <= PaletteFileMax; ++n) {
        QFile file(dir.filePath(QStringLiteral("pal%1.pal").arg(n)));
        if (!file.exists())
            continue;
        if (palettes.size() == PaletteSlotCount)
            break;
        // An unreadable file is passed over as a file of another kind would be.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (std::optional<TPaletteFile> palette = ReadPalette(file))
            palettes.push_back(std::move(*palette));
    }
    if (palettes.size() < PaletteSlotCount)
        palettes.push_back(Windows16Palette());
    return palettes;
}

std::vector<TColor> PaletteColors(const TPaletteSlot& Slot)
{
    std::vector<TColor> colors;
    for (const TPaletteColor& entry : Slot) {
        if (entry.IsEnd())
            break;
        colors.push_back(entry.Color());
    }
    return colors;
}
