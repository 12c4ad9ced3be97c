#!/usr/bin/env python3
"""Packs the program's PNG icons (packaging/icon-<size>.png) into one Windows .ico file.

An .ico holds each size as a PNG image behind a small directory (Windows Vista and later read
PNG entries), so no image library is needed.
    make-icon.py <folder with icon-*.png> <out.ico>
"""
import struct
import sys
from pathlib import Path

SIZES = (16, 32, 48, 64, 128, 256)


def main() -> int:
    folder, out = Path(sys.argv[1]), Path(sys.argv[2])
    images = [(size, (folder / f"icon-{size}.png").read_bytes()) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size == 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    out.write_bytes(header + entries + data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
