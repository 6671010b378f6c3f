#!/usr/bin/env python3
"""Opis skryptu."""

import argparse
import sys


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("pliki", nargs="*", help="pliki do przetworzenia")
    args = parser.parse_args()
    for nazwa in args.pliki:
        print(nazwa)
    return 0


if __name__ == "__main__":
    sys.exit(main())
