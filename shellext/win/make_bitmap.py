#!/usr/bin/env python3
"""Writes the menu item's picture as a 16x16, 256-colour Windows bitmap: make_bitmap.py OUT.bmp

The picture is kept here as text so it can be read and changed without an image editor.
The top-left pixel's colour is the one the menu shows through.
"""
import struct
import sys

PICTURE = """
................
..BBBBBBBBBBBB..
.BBBBBBBBBBBBBB.
.BBWWWWWWWWWWBB.
.BBWWWWWWWWWWBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBWWWWBBBBB.
.BBBBBBBBBBBBBB.
..BBBBBBBBBBBB..
................
"""

# Palette index and colour (red, green, blue) of each picture letter.
COLOURS = {".": (0, (255, 0, 255)), "B": (1, (31, 78, 153)), "W": (2, (255, 255, 255))}


def main():
    rows = PICTURE.split()
    if len(rows) != 16 or any(len(r) != 16 for r in rows):
        sys.exit("make_bitmap: the picture must be 16 by 16")
    palette = bytearray(256 * 4)
    for index, (r, g, b) in COLOURS.values():
        palette[index * 4:index * 4 + 4] = bytes((b, g, r, 0))
    # Rows run bottom-up; 16 one-byte pixels already fill whole 4-byte words.
    pixels = b"".join(bytes(COLOURS[c][0] for c in row) for row in reversed(rows))
    offset = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    with open(sys.argv[1], "wb") as out:
        out.write(file_header + info_header + palette + pixels)


if __name__ == "__main__":
    main()
