#!/usr/bin/env python3
"""Writes the kalimba picture the editor plays on: 714 x 847 pixels, an eight-tine instrument on a
wooden board whose tines lie exactly on the editor's tine lines, cut out like a photograph made for
the panel: transparent around the board and its soft shadow, so the panel's glow shows through.
Standard library only, integer and seeded arithmetic, so every build writes the same bytes.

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
SHADOW = (20, 9, 4)
# the board: a box 74 … 640 across, 120 … 800 down, with round corners of radius 60
BOARD = (74, 640, 120, 800, 60)
# the shadow: the board's outline moved down and right, fading out over SHADOW_REACH pixels
SHADOW_OFFSET, SHADOW_REACH, SHADOW_ALPHA = (9, 14), 22, 0.62


def board_shade(x, y, rng_grain):
    # a rounded wooden board: warm brown with horizontal-ish grain
    g = rng_grain[(y // 3 + (x * 7) // 97) % len(rng_grain)]
    r = 150 + g - abs(x - 357) // 12
    return (max(0, min(255, r)), max(0, min(255, r * 62 // 100)), max(0, min(255, r * 30 // 100)))


def board_distance(x, y):
    # signed distance from the board's outline: negative inside, positive outside
    x0, x1, y0, y1, rad = BOARD
    cx = min(max(x, x0 + rad), x1 - rad)
    cy = min(max(y, y0 + rad), y1 - rad)
    if x0 + rad <= x <= x1 - rad or y0 + rad <= y <= y1 - rad:
        # beside a straight edge
        return max(x0 - x, x - x1, y0 - y, y - y1)
    return ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - rad


def coverage(distance):
    # how much of a pixel centred at that distance lies inside (a one-pixel soft edge)
    return min(1.0, max(0.0, 0.5 - distance))


def over(top, top_alpha, below, below_alpha):
    # straight colour and alpha of `top` laid over `below`
    a = top_alpha + below_alpha * (1 - top_alpha)
    if a <= 0:
        return (0, 0, 0), 0.0
    return tuple((t * top_alpha + b * below_alpha * (1 - top_alpha)) / a for t, b in zip(top, below)), a


def main():
    rng = random.Random(20260101)
    grain = [rng.randint(-14, 14) for _ in range(211)]
    px = bytearray()
    for y in range(H):
        px.append(0)  # filter: none
        for x in range(W):
            d = board_distance(x, y)
            sd = board_distance(x - SHADOW_OFFSET[0], y - SHADOW_OFFSET[1])
            shadow = SHADOW_ALPHA * min(1.0, max(0.0, 1 - sd / SHADOW_REACH)) ** 2
            a = coverage(d)
            c = (0, 0, 0)
            if a > 0:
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
                    off = abs(x - lx)
                    if off <= 7:
                        if y > ty1 - 7 and (x - tx1) ** 2 + (y - ty1 + 7) ** 2 > 49:
                            continue
                        v = 235 - int(off * 12)
                        c = (v, v, min(255, v + 8))
            rgb, alpha = over(c, a, SHADOW, shadow)
            px.extend(int(round(v)) for v in rgb)
            px.append(int(round(alpha * 255)))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) \
        + chunk(b"IDAT", zlib.compress(bytes(px), 9)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
