#!/usr/bin/env python3
"""Writes the kalimba picture the editor plays on: 714 x 847 pixels, an eight-tine instrument on a
wooden board whose tines lie exactly on the editor's tine lines. Standard library only, integer
and seeded arithmetic, so every build writes the same bytes.

usage: gera_foto.py <out.png>
"""
import random
import struct
import sys
import zlib

W, H = 714, 847
# top x, top y, tip x, tip y of each tine, in pixels (the editor's tine table)
TINES = [(146, 455, 137, 718), (201, 455, 193, 688), (254, 455, 247, 660), (310, 455, 310, 642),
         (364, 455, 369, 650), (423, 455, 431, 670), (479, 455, 493, 702), (536, 455, 552, 710)]
BG = (38, 20, 11)


def board_shade(x, y, rng_grain):
    # a rounded wooden board: warm brown with horizontal-ish grain
    g = rng_grain[(y // 3 + (x * 7) // 97) % len(rng_grain)]
    r = 150 + g - abs(x - 357) // 12
    return (max(0, min(255, r)), max(0, min(255, r * 62 // 100)), max(0, min(255, r * 30 // 100)))


def inside_board(x, y):
    # the board: a box 74 … 640 across, 120 … 800 down, with round corners of radius 60
    x0, x1, y0, y1, rad = 74, 640, 120, 800, 60
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + rad), x1 - rad)
    cy = min(max(y, y0 + rad), y1 - rad)
    return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def main():
    rng = random.Random(20260101)
    grain = [rng.randint(-14, 14) for _ in range(211)]
    px = bytearray()
    for y in range(H):
        px.append(0)  # filter: none
        for x in range(W):
            c = BG
            if inside_board(x, y):
                c = board_shade(x, y, grain)
                # the sound hole
                if (x - 357) ** 2 + (y - 290) ** 2 <= 62 * 62:
                    c = (24, 12, 6)
                # the bridge bar the tines pass over
                if 440 <= y <= 470 and 110 <= x <= 604:
                    c = (120, 122, 128) if y < 455 else (86, 88, 94)
            for (tx0, ty0, tx1, ty1) in TINES:
                if ty0 - 20 <= y <= ty1:
                    lx = tx0 + (tx1 - tx0) * (y - ty0) / (ty1 - ty0)
                    d = abs(x - lx)
                    if d <= 7:
                        if y > ty1 - 7 and (x - tx1) ** 2 + (y - ty1 + 7) ** 2 > 49:
                            continue
                        v = 235 - int(d * 12)
                        c = (v, v, min(255, v + 8))
            px.extend(c)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(bytes(px), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
