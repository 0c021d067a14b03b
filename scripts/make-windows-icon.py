#!/usr/bin/env python3
"""Writes the Windows program's icon (a 32 x 32, 16-colour .ico) from the window's XPM icon.

usage: scripts/make-windows-icon.py src/shell/gui/orva_patch_icon.xpm src/shell/windows/resources/orva_patch_icon.ico
"""
import re
import struct
import sys

# The 16 colours of the Windows palette, in their usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, colours, per_pixel = (int(n) for n in strings[0].split()[:4])
    table = {}
    for line in strings[1:1 + colours]:
        key, value = line[:per_pixel], line[per_pixel:].split()[-1]
        table[key] = None if value.lower() == "none" else PALETTE.index(
            tuple(int(value[i:i + 2], 16) for i in (1, 3, 5)))
    rows = strings[1 + colours:1 + colours + height]
    return width, height, [[table[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)] for row in rows]


def icon_bytes(width, height, pixels):
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # bottom-up
        nibbles = [0 if p is None else p for p in row]
        colour_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, width, 2)))
        bits = "".join("1" if p is None else "0" for p in row)
        mask_rows.append(int(bits, 2).to_bytes(width // 8, "big").ljust(4 * ((width + 31) // 32), b"\0"))
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    image = header + palette + b"".join(colour_rows) + b"".join(mask_rows)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 22)
    return directory + image


def main(source, target):
    width, height, pixels = read_xpm(source)
    open(target, "wb").write(icon_bytes(width, height, pixels))


if __name__ == "__main__":
    main(*sys.argv[1:3])
