#!/usr/bin/env python3
"""Writes the golden byte files of the text store's load/save round trip.

Encoded by Python's own codecs, independently of the code under test. One file per
coding x line-break format x byte-order mark; ANSI (windows-1250) has no mark.
Run from this folder: python3 make_fixtures.py
"""
import re

SOURCE = "Zażółć gęślą\r\njaźń\nkoniec\r€ 1\f\r\nostatnia"
CODINGS = {"ansi": ("cp1250", b""), "utf16le": ("utf-16-le", b"\xff\xfe"),
           "utf16be": ("utf-16-be", b"\xfe\xff"), "utf8": ("utf-8", b"\xef\xbb\xbf")}
FORMATS = {"default": None, "crlf": "\r\n", "cr": "\r", "lf": "\n"}

for coding, (codec, mark) in CODINGS.items():
    for fmt, brk in FORMATS.items():
        text = SOURCE if brk is None else re.sub(r"\r\n|\r|\n", brk, SOURCE)
        body = text.encode(codec)
        with open(f"{coding}-{fmt}.txt", "wb") as f:
            f.write(body)
        if mark:
            with open(f"{coding}-{fmt}-bom.txt", "wb") as f:
                f.write(mark + body)
