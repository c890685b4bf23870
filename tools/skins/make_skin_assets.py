#!/usr/bin/env python3
"""Writes the ball skin catalogue and its pictures: assets/resources/skin_data.json and, for each
entry, Skins/ic_skin_<id>.png (the icon), Skins/img_skin_<id>.png (the silhouette a progress bar
fills) and Skins/resume_skin_<id>.png (the skin on a glow, for the screen that offers it).

The balls are drawn the way the game's balls look: a shaded body, a dark outline, two eyes with
pupils looking up and right. Pure Python (zlib PNG writer) so it runs anywhere; edit the table and
run it again rather than editing the files by hand."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "resources")

# id, skin id, analytics name, sub-type (0 normal, 1 special), lock (0 none, 1 reward, 2 coin),
# sort, price, base colour, second colour, pattern.
SKINS = [
    (1, 0, "plain_lemon", 0, 0, 1, 0, "#F7E27A", "#F7E27A", "plain"),
    (2, 1, "tangerine", 0, 2, 2, 100, "#F79A3E", "#FFD29A", "stripes"),
    (3, 2, "strawberry", 0, 2, 3, 200, "#E5446D", "#FFE3EA", "dots"),
    (4, 3, "mint", 0, 1, 4, 0, "#1FB59B", "#C9F5EA", "plain"),
    (5, 4, "blueberry", 0, 2, 5, 300, "#3A86FF", "#BBD5FF", "ring"),
    (6, 5, "grape", 0, 1, 6, 0, "#8338EC", "#E0CCFF", "dots"),
    (7, 6, "watermelon", 0, 2, 7, 500, "#55B947", "#1E6B2A", "stripes"),
    (8, 7, "peach", 0, 2, 8, 500, "#FFB4A2", "#FF8A7A", "gradient"),
    (9, 8, "soda", 0, 1, 9, 0, "#00A6D6", "#FFFFFF", "checker"),
    (10, 9, "choco", 0, 2, 10, 800, "#7A4A2B", "#C98B5E", "checker"),
    (11, 10, "galaxy", 1, 1, 11, 0, "#2B2D6E", "#F2E9FF", "stars"),
    (12, 11, "gold", 1, 2, 12, 1500, "#E0A800", "#FFF1A8", "gradient"),
    (13, 12, "rainbow", 1, 1, 13, 0, "#E5446D", "#3A86FF", "rainbow"),
    (14, 13, "panda", 1, 2, 14, 2000, "#FFFFFF", "#222222", "panda"),
]


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hue(h):
    k = [(n + h * 6) % 6 for n in (5, 3, 1)]
    return tuple(1 - max(0.0, min(k_, 4 - k_, 1)) for k_ in k)


def pattern_colour(pattern, base, second, u, v):
    """Surface colour at (u, v) in [-1, 1]² of the ball's face."""
    if pattern == "stripes":
        return second if int((v + 1) * 3.5) % 2 else base
    if pattern == "dots":
        cx, cy = round(u * 3) / 3, round(v * 3) / 3
        return second if (u - cx) ** 2 + (v - cy) ** 2 < 0.012 else base
    if pattern == "ring":
        r = math.hypot(u, v)
        return second if 0.55 < r < 0.75 else base
    if pattern == "gradient":
        return mix(second, base, (v + 1) / 2)
    if pattern == "checker":
        return second if (int((u + 1) * 3) + int((v + 1) * 3)) % 2 else base
    if pattern == "stars":
        a, b = int((u + 1) * 6), int((v + 1) * 6)
        seed = ((a * 73856093) ^ (b * 19349663)) % 3
        fu, fv = ((u + 1) * 6) % 1 - 0.5, ((v + 1) * 6) % 1 - 0.5
        return second if seed == 0 and abs(fu) + abs(fv) < 0.3 else base
    if pattern == "rainbow":
        return hue((v + 1) / 2 * 0.8)
    if pattern == "panda":
        for ex in (-0.38, 0.38):
            if (u - ex) ** 2 / 0.07 + (v + 0.05) ** 2 / 0.11 < 1:
                return second
        return base
    return base


def draw_ball(size, skin, silhouette=False, glow=False):
    _, _, _, _, _, _, _, c1, c2, pattern = skin
    base, second = rgb(c1), rgb(c2)
    outline = (0.18, 0.14, 0.12)
    radius = size * (0.40 if glow else 0.44)
    cx = cy = size / 2
    light = (-0.45, -0.55, 0.70)
    ln = math.sqrt(sum(c * c for c in light))
    light = tuple(c / ln for c in light)
    eyes = [(-0.30, -0.12), (0.30, -0.12)]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            px, py = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(px, py)
            colour, alpha = (0, 0, 0), 0.0
            if glow and d < size * 0.5:
                t = min(1.0, max(0.0, 1 - (d - radius) / (size * 0.5 - radius)))
                colour, alpha = (1.0, 0.78, 0.30), t * 0.95
            edge = radius + size * 0.025
            if d < edge:
                u, v = px / radius, py / radius
                if d < radius:
                    nz = math.sqrt(max(0.0, 1 - u * u - v * v))
                    lambert = max(0.0, u * light[0] + v * light[1] + nz * light[2])
                    shade = 0.55 + 0.45 * lambert
                    surface = (0.55, 0.55, 0.58) if silhouette else pattern_colour(pattern, base, second, u, v)
                    c = tuple(min(1.0, s * shade) for s in surface)
                    spec = max(0.0, lambert) ** 24 * (0.2 if silhouette else 0.5)
                    c = tuple(min(1.0, s + spec) for s in c)
                    if not silhouette:
                        for ex, ey in eyes:
                            e = math.hypot(u - ex, v - ey)
                            if e < 0.19:
                                c = (1.0, 1.0, 1.0)
                            if math.hypot(u - ex - 0.05, v - ey + 0.03) < 0.09:
                                c = (0.10, 0.08, 0.10)
                            elif e < 0.215 and e >= 0.19:
                                c = outline
                    aa = min(1.0, radius - d)
                    c = mix(outline, c, aa)
                else:
                    c = outline
                cover = min(1.0, edge - d)
                colour = mix(colour, c, cover) if alpha > 0 else c
                alpha = alpha + (1 - alpha) * cover
            row += bytes(int(round(ch * 255)) for ch in colour) + bytes([int(round(alpha * 255))])
        rows.append(bytes(row))
    return rows


def write_png(path, rows, size):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def catalogue():
    entries = []
    for i, (eid, skin_id, name, sub, lock, sort, price, *_rest) in enumerate(SKINS):
        entry = {"type_id": 0, "id": eid, "skin_id": skin_id, "sub_type_id": sub, "analytics_name": name,
                 "lock_type_id": lock, "sort": sort, "price": price}
        # Some entries carry their numbers as digit strings, as catalogues exported from a
        # spreadsheet do; the reader takes both.
        if i % 3 == 2:
            entry["sort"] = str(sort)
            entry["price"] = str(price)
        entries.append(entry)
    with open(os.path.join(ROOT, "skin_data.json"), "w", encoding="utf-8") as out:
        json.dump(entries, out, indent=2, ensure_ascii=False)
        out.write("\n")


def main():
    catalogue()
    for skin in SKINS:
        eid = skin[0]
        write_png(os.path.join(ROOT, "Skins", f"ic_skin_{eid}.png"), draw_ball(128, skin), 128)
        write_png(os.path.join(ROOT, "Skins", f"img_skin_{eid}.png"), draw_ball(192, skin, silhouette=True), 192)
        write_png(os.path.join(ROOT, "Skins", f"resume_skin_{eid}.png"), draw_ball(192, skin, glow=True), 192)
    print(f"make_skin_assets: {len(SKINS)} skins")


if __name__ == "__main__":
    main()
