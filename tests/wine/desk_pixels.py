#!/usr/bin/env python3
"""Reads a screenshot of the Wine desktop (a binary PPM on standard input) and says where a
world's pixels lie against the windows on it.

Usage: pngtopnm shot.png | desk_pixels.py <mode> <window> ...
       pngtopnm shot.png | desk_pixels.py changed <earlier shot as PPM> <window> ...
  window: x,y,w,h,r,g,b (its rectangle and flat fill), topmost first; a fill of -1,-1,-1 is
    another program's window (Wine's tray, a balloon, a menu): it hides the world, unjudged
  mode "check": one line per finding
    inside <n> <pixels of window n's visible part that are not its fill>
    top <n> <visible columns of its top edge> <of them, columns with world pixels just above>
    ground <columns with world pixels just above the screen's bottom>
    sky <world pixels elsewhere>
  mode "changed": how many pixels outside the windows differ from the earlier shot, then how
    many of them lie in the sky (away from the window tops and the ground)
  mode "drawn", with points x,y among the windows: for each point in its order, "x y dx dy",
    where (x + dx, y + dy) is the body's pixel nearest to it within REACH (amid SOLID world
    pixels in its row), if there is one.
    Under Wine a press on an overlay lands only where it draws: elsewhere X gives it to the
    root, which Wine does not hear, so not even the world's mouse hook sees it.
The root is black; a world pixel is any other pixel outside every window, below the band at
the top where Wine's tray window shows. A top counts as a ledge by the worlds' own rule: only
with more than the kit's LEDGE_HEADROOM (src/base/surfaces.h) above it, in pixels at the Wine
display's 96 DPI.
"""
import pathlib
import re
import sys

TOP_BAND = 16      # pixels above a window's top edge that count as standing on it
GROUND_BAND = 48   # pixels above the screen's bottom edge
SKIP_TOP = 48      # Wine's tray window, when it is not listed
CHANGE = 48        # a channel moved by more than this is a changed pixel
NONE = 255         # no window at a pixel
REACH = 12         # the farthest a drawn pixel is looked for from a point
SOLID = 7          # the world pixels in a row about it that make a drawn pixel a body's


def ledge_headroom():
    header = pathlib.Path(__file__).resolve().parents[2] / "src" / "base" / "surfaces.h"
    match = re.search(r"LEDGE_HEADROOM = ([0-9.]+)f;", header.read_text())
    if match is None:
        raise SystemExit(f"desk_pixels: no LEDGE_HEADROOM in {header}")
    return float(match.group(1))


HEADROOM = ledge_headroom()


def read_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        # A screenshot that came out empty or cut short ends here, not in an endless scan.
        if pos >= len(data):
            raise SystemExit("desk_pixels: the picture ends inside its header")
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit("desk_pixels: not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def drawn(args, width, height, px):
    values = [tuple(int(v) for v in a.split(",")) for a in args]
    windows = [v for v in values if len(v) == 7]

    def world(x, y):
        if not (0 <= x < width and SKIP_TOP <= y < height):
            return False
        if any(wx <= x < wx + ww and wy <= y < wy + wh for wx, wy, ww, wh, *_ in windows):
            return False
        i = 3 * (y * width + x)
        return px[i:i + 3] != b"\0\0\0"

    # A pixel of a body, not of a flake or a spark in the air (which is gone by the press):
    # the middle of a row of SOLID world pixels.
    def solid(x, y):
        return all(world(x + i, y) for i in range(-(SOLID // 2), SOLID // 2 + 1))

    near = sorted(((dx, dy) for dx in range(-REACH, REACH + 1) for dy in range(-REACH, REACH + 1)
                   if dx * dx + dy * dy <= REACH * REACH), key=lambda d: d[0] * d[0] + d[1] * d[1])
    for x, y in (v for v in values if len(v) == 2):
        for dx, dy in near:
            if solid(x + dx, y + dy):
                print(x, y, dx, dy)
                break


def main():
    mode = sys.argv[1]
    first = 3 if mode == "changed" else 2
    if mode == "drawn":
        drawn(sys.argv[2:], *read_ppm(sys.stdin.buffer.read()))
        return
    windows = [tuple(int(v) for v in a.split(",")) for a in sys.argv[first:]]
    width, height, px = read_ppm(sys.stdin.buffer.read())

    # Per row, as bytes: the topmost window of each pixel (NONE for none), and 1 for a world
    # pixel. Built with whole-row byte operations: a picture has a million pixels.
    owners, worlds = [], []
    nonzero = bytes([0] + [1] * 255)
    for y in range(height):
        row = bytearray([NONE]) * width
        for n in range(len(windows) - 1, -1, -1):
            wx, wy, ww, wh = windows[n][:4]
            if wy <= y < wy + wh:
                lo, hi = max(wx, 0), min(wx + ww, width)
                if lo < hi:
                    row[lo:hi] = bytes([n]) * (hi - lo)
        owners.append(bytes(row))
        if y < SKIP_TOP:
            worlds.append(bytes(width))
            continue
        base = y * width * 3
        lit = px[base:base + width * 3].translate(nonzero)
        lit = (int.from_bytes(lit[0::3], "little") | int.from_bytes(lit[1::3], "little") |
               int.from_bytes(lit[2::3], "little"))
        outside = int.from_bytes(bytes(row).translate(bytes([0] * 255 + [1])), "little")
        worlds.append((lit & outside).to_bytes(width, "little"))

    def mask(row, value):  # 1 where the row of owners holds the value
        table = bytearray(256)
        table[value] = 1
        return int.from_bytes(row.translate(bytes(table)), "little")

    # Per row, the pixels near a ledge: the bands above the visible stretches of the window
    # tops and above the screen's bottom (a mask of one byte a pixel, as an integer). The world
    # lies behind every window, so a top shows wherever no window at all, in front or behind,
    # covers the row just above it, and only with room above it on the screen.
    near = [0] * height
    edges = []
    for n, (wx, wy, ww, wh, r, *_fill) in enumerate(windows):
        lo, hi = max(wx, 0), min(wx + ww, width)
        edge = 0
        if HEADROOM < wy < height and r >= 0 and lo < hi:
            columns = int.from_bytes(bytes(lo) + b"\x01" * (hi - lo) + bytes(width - hi), "little")
            edge = columns & mask(owners[wy - 1], NONE)
        edges.append(edge)
        for y in range(max(wy - TOP_BAND, SKIP_TOP), max(wy, SKIP_TOP)):
            near[y] |= edge
    for y in range(height - GROUND_BAND, height):
        near[y] = int.from_bytes(b"\x01" * width, "little")

    if mode == "check":
        for n, (wx, wy, ww, wh, r, g, b) in enumerate(windows):
            if r < 0:
                print(f"inside {n + 1} 0")
                print(f"top {n + 1} 0 0")
                continue
            fill = bytes([r, g, b])
            dirty = 0
            for y in range(max(wy, 0), min(wy + wh, height)):
                base = y * width * 3
                for run in re.finditer(re.escape(bytes([n])) + b"+", owners[y]):
                    lo, hi = run.span()
                    segment = px[base + 3 * lo:base + 3 * hi]
                    if segment != fill * (hi - lo):
                        dirty += sum(1 for i in range(0, len(segment), 3) if segment[i:i + 3] != fill)
            print(f"inside {n + 1} {dirty}")
            column = 0
            for y in range(max(wy - TOP_BAND, SKIP_TOP), max(wy, SKIP_TOP)):
                column |= int.from_bytes(worlds[y], "little")
            print(f"top {n + 1} {bin(edges[n]).count('1')} {bin(edges[n] & column).count('1')}")
        column = 0
        for y in range(height - GROUND_BAND, height):
            column |= int.from_bytes(worlds[y], "little")
        print(f"ground {bin(column).count('1')}")
        sky = sum(bin(int.from_bytes(worlds[y], "little") & ~near[y]).count("1") for y in range(SKIP_TOP, height))
        print(f"sky {sky}")
    elif mode == "changed":
        with open(sys.argv[2], "rb") as f:
            w0, h0, earlier = read_ppm(f.read())
        if (w0, h0) != (width, height):
            raise SystemExit("desk_pixels: the two shots differ in size")
        changed = sky_changed = 0
        chunk = 16
        for y in range(SKIP_TOP, height):
            base = y * width * 3
            if px[base:base + width * 3] == earlier[base:base + width * 3]:
                continue
            row = owners[y]
            for lo in range(0, width, chunk):
                a, b = base + 3 * lo, base + 3 * min(lo + chunk, width)
                if px[a:b] == earlier[a:b]:
                    continue
                for x in range(lo, min(lo + chunk, width)):
                    i = base + 3 * x
                    if row[x] == NONE and (abs(px[i] - earlier[i]) > CHANGE or abs(px[i + 1] - earlier[i + 1]) > CHANGE
                                           or abs(px[i + 2] - earlier[i + 2]) > CHANGE):
                        changed += 1
                        sky_changed += not (near[y] >> (8 * x)) & 1
        print(f"changed {changed}")
        print(f"sky-changed {sky_changed}")
    else:
        raise SystemExit(f"desk_pixels: unknown mode {mode}")


main()
