#!/usr/bin/env python3
"""Reads a screenshot of the Wine desktop (a binary PPM on standard input) and says where a
world's pixels lie against the windows on it.

Usage: pngtopnm shot.png | desk_pixels.py <mode> <window> ...
       pngtopnm shot.png | desk_pixels.py changed|spots <earlier shot as PPM> <window> ...
  window: x,y,w,h,r,g,b (its rectangle and flat fill), topmost first
  mode "check": one line per finding
    inside <n> <pixels of window n's visible part that are not its fill>
    top <n> <visible columns of its top edge> <of them, columns with world pixels just above>
    ground <columns with world pixels just above the screen's bottom>
    sky <world pixels elsewhere>
  mode "spots": "x y" of the largest lumps of world pixels near the ground and window tops,
    largest first (where a creature or a pile may be pressed); given an earlier shot, the
    bodies that moved since come first
  mode "changed": how many pixels outside the windows differ from the earlier shot
The root is black; a world pixel is any other pixel outside every window, below the band at
the top where Wine's tray window shows.
"""
import sys

TOP_BAND = 16      # pixels above a window's top edge that count as standing on it
GROUND_BAND = 48   # pixels above the screen's bottom edge
SKIP_TOP = 48      # Wine's tray window
STAND_BAND = 64    # pixels above a window's top or the ground where a creature may stand
CHANGE = 48        # a channel moved by more than this is a changed pixel


def read_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit("desk_pixels: not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def main():
    mode = sys.argv[1]
    first = 3 if mode == "changed" or (len(sys.argv) > 2 and sys.argv[2].endswith(".ppm")) else 2
    windows = [tuple(int(v) for v in a.split(",")) for a in sys.argv[first:]]
    width, height, px = read_ppm(sys.stdin.buffer.read())

    # Per row: the topmost window of each pixel (-1 for none), and whether it is a world pixel.
    owners, worlds = [], []
    for y in range(height):
        row = [-1] * width
        for n in range(len(windows) - 1, -1, -1):
            wx, wy, ww, wh = windows[n][:4]
            if wy <= y < wy + wh:
                lo, hi = max(wx, 0), min(wx + ww, width)
                if lo < hi:
                    row[lo:hi] = [n] * (hi - lo)
        owners.append(row)
        base = y * width * 3
        line = px[base:base + width * 3]
        worlds.append([y >= SKIP_TOP and row[x] < 0 and (line[3 * x] | line[3 * x + 1] | line[3 * x + 2]) != 0
                       for x in range(width)])

    def colour(x, y):
        i = (y * width + x) * 3
        return px[i], px[i + 1], px[i + 2]

    def owner(x, y):
        return owners[y][x]

    def world(x, y):
        return worlds[y][x]

    if mode == "check":
        near = set()
        for n, (wx, wy, ww, wh, r, g, b) in enumerate(windows):
            dirty = sum(1 for y in range(max(wy, 0), min(wy + wh, height)) for x in range(max(wx, 0), min(wx + ww, width))
                        if owner(x, y) == n and colour(x, y) != (r, g, b))
            print(f"inside {n + 1} {dirty}")
            visible = lit = 0
            if 0 < wy < height:
                for x in range(max(wx, 0), min(wx + ww, width)):
                    if owner(x, wy) != n or owner(x, wy - 1) >= 0:
                        continue
                    visible += 1
                    band = range(max(wy - TOP_BAND, SKIP_TOP), wy)
                    near.update((x, y) for y in band)
                    lit += any(world(x, y) for y in band)
            print(f"top {n + 1} {visible} {lit}")
        band = range(height - GROUND_BAND, height)
        near.update((x, y) for x in range(width) for y in band)
        print(f"ground {sum(1 for x in range(width) if any(world(x, y) for y in band))}")
        print(f"sky {sum(1 for y in range(SKIP_TOP, height) for x, w in enumerate(worlds[y]) if w and (x, y) not in near)}")
    elif mode == "changed":
        with open(sys.argv[2], "rb") as f:
            w0, h0, earlier = read_ppm(f.read())
        if (w0, h0) != (width, height):
            raise SystemExit("desk_pixels: the two shots differ in size")
        changed = 0
        for y in range(SKIP_TOP, height):
            row = owners[y]
            base = y * width * 3
            for x in range(width):
                if row[x] >= 0:
                    continue
                i = base + 3 * x
                if (abs(px[i] - earlier[i]) > CHANGE or abs(px[i + 1] - earlier[i + 1]) > CHANGE or
                        abs(px[i + 2] - earlier[i + 2]) > CHANGE):
                    changed += 1
        print(f"changed {changed}")
    elif mode == "spots":
        # Lumps on a coarse grid of 8-pixel cells: a cell counts with 12 world pixels or more.
        # Only where something stands: above the ground and above each window's top.
        cell = 8
        rows = set(range(height - STAND_BAND, height))
        for wx, wy, *_rest in windows:
            rows.update(range(max(wy - STAND_BAND, SKIP_TOP), max(wy, SKIP_TOP)))
        earlier = None
        if first == 3:
            with open(sys.argv[2], "rb") as f:
                earlier = read_ppm(f.read())[2]
        counts, moved = {}, {}
        for y in sorted(rows):
            for x in (x for x, w in enumerate(worlds[y]) if w):
                key = (x // cell, y // cell)
                counts[key] = counts.get(key, 0) + 1
                i = (y * width + x) * 3
                if earlier is not None and any(abs(px[i + c] - earlier[i + c]) > CHANGE for c in range(3)):
                    moved[key] = moved.get(key, 0) + 1
        # A creature or a pile is a body: three cells in a column well filled, which the thin
        # bands of grass, ground and ledges are not. The fullest first, 48 pixels apart.
        def filled(k):
            return counts.get(k, 0) >= 20
        bodies = sorted(((counts[k] + counts[(k[0], k[1] - 1)] + counts[(k[0], k[1] + 1)], k) for k in counts
                         if filled(k) and filled((k[0], k[1] - 1)) and filled((k[0], k[1] + 1))), reverse=True)
        spots = []
        # A body that moved: a cell of it changed much and its column is well filled.
        moving = sorted(((moved[k], k) for k in moved if moved[k] >= 16 and filled(k)), reverse=True)
        for _weight, (cx, cy) in moving + bodies:
            x, y = cx * cell + cell // 2, cy * cell + cell // 2
            if all(abs(x - sx) >= 48 or abs(y - sy) >= 48 for sx, sy in spots):
                spots.append((x, y))
        for x, y in spots[:10]:
            print(f"{x} {y}")
    else:
        raise SystemExit(f"desk_pixels: unknown mode {mode}")


main()
