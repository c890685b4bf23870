#!/usr/bin/env python3
"""Puts a run's screenshots side by side, shrunk, in one PNG, to see a whole try at a glance.

    contact_sheet.py SHOTS_DIR OUT.png [--every 2] [--scale 3] [--columns 6]

Plain Python (zlib): reads and writes the 8-bit RGB/RGBA PNGs the game writes.
"""
import argparse
import multiprocessing
import os
import struct
import zlib


def read_png(path):
    data = open(path, "rb").read()
    pos, idat = 8, b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 2:
            line = bytearray((u + v) & 255 for u, v in zip(line, prev))
            f = 0
        for i in range(stride if f else 0):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def shrink(png, scale):
    width, height, channels, rows = png
    w, h = width // scale, height // scale
    out = []
    for y in range(h):
        src = rows[y * scale]
        out.append(bytes(b for x in range(w) for b in src[x * scale * channels:x * scale * channels + 3]))
    return w, h, out


def load_tile(path, scale):
    return shrink(read_png(path), scale)


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("shots")
    parser.add_argument("out")
    parser.add_argument("--every", type=int, default=1, help="take every n-th screenshot")
    parser.add_argument("--scale", type=int, default=3)
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--limit", type=int, default=18)
    args = parser.parse_args(argv)
    names = sorted(n for n in os.listdir(args.shots) if n.endswith(".png"))[::args.every][:args.limit]
    with multiprocessing.Pool() as pool:
        tiles = pool.starmap(load_tile, [(os.path.join(args.shots, n), args.scale) for n in names])
    w, h = tiles[0][0], tiles[0][1]
    cols = min(args.columns, len(tiles))
    nrows = (len(tiles) + cols - 1) // cols
    pad = 4
    sheet_w = cols * (w + pad) + pad
    rows = [bytearray(b"\x20" * (sheet_w * 3)) for _ in range(nrows * (h + pad) + pad)]
    for i, (_, _, tile) in enumerate(tiles):
        ox, oy = pad + (i % cols) * (w + pad), pad + (i // cols) * (h + pad)
        for y, line in enumerate(tile):
            rows[oy + y][ox * 3:(ox + w) * 3] = line
    write_png(args.out, sheet_w, len(rows), [bytes(r) for r in rows])
    print(f"{args.out}: {', '.join(n[:-4] for n in names)}")


if __name__ == "__main__":
    main()
