#!/usr/bin/env python3
"""Writes the hostile and unusual ZIP archives the template-archive tests extract.

    python3 make_fixtures.py [FOLDER]     (default: the folder of this script)

The archives are written byte by byte here rather than through an archiver, because most of
them hold what no archiver would write: names with "..", drive letters, NUL or control
characters, lying sizes and checksums, links, a cut central directory. The output is the
same on every run, so the committed files can be checked against a fresh run with cmp.
"""

import struct
import sys
import zlib
from pathlib import Path

# 2024-01-01 12:00:00 in the DOS format the headers use.
DOS_TIME = (12 << 11) | (0 << 5) | 0
DOS_DATE = ((2024 - 1980) << 9) | (1 << 5) | 1

UNIX = 3
FILE_MODE = 0o100644
DIR_MODE = 0o040755
LINK_MODE = 0o120777
FIFO_MODE = 0o010644

STORED = 0
DEFLATED = 8

FLAG_ENCRYPTED = 0x0001
FLAG_UTF8 = 0x0800


class Entry:
    def __init__(self, name, data=b"", *, method=None, flags=0, mode=None,
                 usize=None, csize=None, crc=None, zip64=False, payload=None):
        self.name = name.encode("utf-8") if isinstance(name, str) else name
        self.data = data
        is_dir = self.name.endswith(b"/")
        self.method = method if method is not None else (STORED if is_dir or not data else DEFLATED)
        self.flags = flags
        self.mode = mode if mode is not None else (DIR_MODE if is_dir else FILE_MODE)
        if payload is None:
            if self.method == DEFLATED:
                packer = zlib.compressobj(9, zlib.DEFLATED, -15)
                payload = packer.compress(data) + packer.flush()
            else:
                payload = data
        self.payload = payload
        self.crc = crc if crc is not None else zlib.crc32(data)
        self.usize = usize if usize is not None else len(data)
        self.csize = csize if csize is not None else len(payload)
        self.zip64 = zip64

    def external_attributes(self):
        return (self.mode << 16) | (0x10 if self.name.endswith(b"/") else 0)


def archive(entries, *, cut_central=0):
    """The archive's bytes; cut_central drops that many bytes from the end of the central
    directory while keeping the end record, which then points past what is there."""
    out = bytearray()
    central = bytearray()
    for e in entries:
        offset = len(out)
        if e.zip64:
            extra = struct.pack("<HHQQ", 1, 16, e.usize, e.csize)
            sizes = (0xFFFFFFFF, 0xFFFFFFFF)
            needed = 45
        else:
            extra = b""
            sizes = (e.csize, e.usize)
            needed = 20
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, needed, e.flags, e.method, DOS_TIME, DOS_DATE,
                           e.crc, sizes[0], sizes[1], len(e.name), len(extra))
        out += e.name + extra + e.payload
        if e.zip64:
            cextra = struct.pack("<HHQQQ", 1, 24, e.usize, e.csize, offset)
            coffset = 0xFFFFFFFF
        else:
            cextra = b""
            coffset = offset
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, (UNIX << 8) | needed, needed, e.flags,
                               e.method, DOS_TIME, DOS_DATE, e.crc, sizes[0], sizes[1], len(e.name),
                               len(cextra), 0, 0, 0, e.external_attributes(), coffset)
        central += e.name + cextra
    start = len(out)
    size = len(central)
    if cut_central:
        central = central[:-cut_central]
    out += central
    if any(e.zip64 for e in entries):
        record = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, (UNIX << 8) | 45, 45, 0, 0,
                           len(entries), len(entries), size, start)
        out += struct.pack("<IIQI", 0x07064B50, 0, record, 1)
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    else:
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), size, start, 0)
    return bytes(out)


def fixtures():
    text = b"Tekst pliku z szablonu.\n" * 4
    zeros = bytes(4 * 1024 * 1024)
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    zeros_packed = packer.compress(zeros) + packer.flush()
    encrypted = Entry("tajny.txt", bytes(12) + text, method=STORED, flags=FLAG_ENCRYPTED,
                      crc=zlib.crc32(text), usize=len(text) + 12)
    return {
        # names that leave the target folder
        "parent.zip": [Entry("ok.txt", text), Entry("../sentinel/secret.txt", b"overwritten\n")],
        "parent-inner.zip": [Entry("a/../../sentinel/secret.txt", b"overwritten\n")],
        "backslash.zip": [Entry("..\\sentinel\\secret.txt", b"overwritten\n")],
        "absolute.zip": [Entry("/tmp/taldrix-absolute-entry.txt", b"outside\n")],
        "drive.zip": [Entry("C:\\x.txt", b"outside\n")],
        # a link to the sentinel, then a file through it
        "symlink.zip": [Entry("link", b"../sentinel", method=STORED, mode=LINK_MODE),
                        Entry("link/secret.txt", b"overwritten\n")],
        "fifo.zip": [Entry("pipe", b"", mode=FIFO_MODE)],
        # names that would land on one file
        "duplicate.zip": [Entry("a.txt", text), Entry("a.txt", b"second\n")],
        "duplicate-separators.zip": [Entry("dir/b.txt", text), Entry("dir\\b.txt", b"second\n")],
        "file-then-folder.zip": [Entry("a", text), Entry("a/b.txt", b"inside\n")],
        # names no file system should see
        "nul.zip": [Entry(b"a\x00b.txt", text)],
        "control.zip": [Entry(b"a\x1bb.txt", text)],
        "empty-component.zip": [Entry("a//b.txt", text)],
        # damaged or unreadable data
        "truncated-central.zip": [Entry("a.txt", text), Entry("b.txt", text), Entry("c.txt", text)],
        "bad-crc.zip": [Entry("ok.txt", text), Entry("bad.txt", text, method=STORED, crc=0x12345678)],
        "encrypted.zip": [encrypted],
        "method.zip": [Entry("a.bz2", text, method=12, payload=b"BZh9" + bytes(20))],
        # size bombs: one that says what it inflates to, and one that lies about it
        "bomb.zip": [Entry("zeros.bin", zeros)],
        "bomb-lying.zip": [Entry("ok.txt", text),
                           Entry("zeros.bin", zeros, payload=zeros_packed, usize=1000, crc=zlib.crc32(zeros[:1000]))],
        "zip64-huge.zip": [Entry("huge.bin", zeros, payload=zeros_packed, usize=6 << 30, zip64=True)],
        # unusual but sound
        "zip64.zip": [Entry("a.txt", text, zip64=True), Entry("b/c.txt", b"c\n", zip64=True)],
        "empty.zip": [],
        "folders.zip": [Entry("a/"), Entry("a/b/"), Entry("c/")],
        "cp852.zip": [Entry("Zażółć.txt".encode("cp852"), text)],
        "utf8.zip": [Entry("zażółć/gęślą.txt", text, flags=FLAG_UTF8)],
    }


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    for name, entries in fixtures().items():
        cut = 30 if name == "truncated-central.zip" else 0
        (folder / name).write_bytes(archive(entries, cut_central=cut))


if __name__ == "__main__":
    main()
