#!/usr/bin/env python3
"""How much of a screenshot is one flat colour (python3, standard library only).

    python3 scripts/colour_cover.py [--levels N] SHOT.png [SHOT.png ...]

For each PNG prints the share of the screen covered by its largest and second
largest colours and the two together. A colour is the pixel's RGB with each
channel rounded to 16 levels (--levels 8: coarser, stricter), so a floor lit a
shade differently at one edge still counts as the one flat colour a player sees. Exit status 1 when a shot
breaks the frame's rule: no colour over 25 %, the two largest together at most
45 %.
"""
import struct
import sys
import zlib
from collections import Counter

LEVELS = 16
MAX_ONE, MAX_TWO = 0.25, 0.45


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("%s: only 8-bit RGB or RGBA" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        base = y * (stride + 1)
        kind, line = raw[base], bytearray(raw[base + 1:base + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def cover(path, levels=LEVELS):
    width, height, channels, rows = read_png(path)
    step = 256 // levels
    counts = Counter()
    for line in rows:
        for x in range(0, width * channels, channels):
            counts[(line[x] // step, line[x + 1] // step, line[x + 2] // step)] += 1
    total = width * height
    top = counts.most_common(2) + [((0, 0, 0), 0)]
    return [(tuple(v * step + step // 2 for v in c), n / total) for c, n in top[:2]]


def main():
    args = sys.argv[1:]
    levels = LEVELS
    if len(args) >= 2 and args[0] == "--levels":
        levels = int(args[1])
        args = args[2:]
    if not args or levels < 1 or levels > 256:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    ok = True
    for path in args:
        (c1, s1), (c2, s2) = cover(path, levels)
        good = s1 <= MAX_ONE and s1 + s2 <= MAX_TWO
        ok = ok and good
        print("%-40s largest %5.1f %% #%02x%02x%02x, next %5.1f %% #%02x%02x%02x, both %5.1f %%  %s" % (
            path, s1 * 100, *c1, s2 * 100, *c2, (s1 + s2) * 100, "ok" if good else "TOO FLAT"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
