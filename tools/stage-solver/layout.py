"""The 2D colliders of a stage layout as the drawing sees them, read from its prefab file.

A stroke point that falls inside any of them is refused by the game, and the stroke pauses
there; `blocked_at` finds the first such point of a stroke before a run is spent on it. Only the
starting layout is known here (things move once the balls are released), so later strokes are
checked against where things were at the start.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "resources"))


def load_prefab(name):
    with open(os.path.join(RESOURCES, name + ".prefab.json"), encoding="utf-8") as f:
        return json.load(f)


class Box:
    moves = False  # on a body (falling or driven): only where it starts is known
    def __init__(self, cx, cy, hw, hh, angle):
        self.cx, self.cy, self.hw, self.hh, self.angle = cx, cy, hw, hh, angle

    def contains(self, x, y, margin=0.0):
        c, s = math.cos(-self.angle), math.sin(-self.angle)
        dx, dy = x - self.cx, y - self.cy
        lx, ly = dx * c - dy * s, dx * s + dy * c
        return abs(lx) <= self.hw + margin and abs(ly) <= self.hh + margin

    def distance(self, x, y):
        """Distance from the point to the box's edge; negative inside."""
        c, s = math.cos(-self.angle), math.sin(-self.angle)
        dx, dy = x - self.cx, y - self.cy
        qx, qy = abs(dx * c - dy * s) - self.hw, abs(dx * s + dy * c) - self.hh
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0)


class Circle:
    moves = False
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def contains(self, x, y, margin=0.0):
        return math.hypot(x - self.cx, y - self.cy) <= self.r + margin

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


def _transform_of(node):
    t = node.get("transform", {})
    pos = t.get("position", [0, 0, 0])
    rot = t.get("rotation", [0, 0, 0])
    scale = t.get("scale", [1, 1, 1])
    return pos[0], pos[1], math.radians(rot[2] if len(rot) == 3 else 0), scale[0], scale[1]


def _apply(parent, local):
    """(x, y, angle, sx, sy) of a child under `parent` (no shear: fine for leaf parts)."""
    px, py, pa, psx, psy = parent
    lx, ly, la, lsx, lsy = local
    c, s = math.cos(pa), math.sin(pa)
    x, y = lx * psx, ly * psy
    return px + x * c - y * s, py + x * s + y * c, pa + la, psx * lsx, psy * lsy


def _colliders_of(node, frame, out, depth=0, moving=False):
    base = load_prefab(node["prefab"]) if "prefab" in node else {}
    transform = _transform_of(node) if "transform" in node else _transform_of(base)
    world = _apply(frame, transform)
    components = list(base.get("components", [])) + list(node.get("components", []))
    x, y, angle, sx, sy = world
    # A collider moves with the nearest body above it (its own, or a parent's: a cart's sides).
    moves = moving or any(c.get("type") == "Rigidbody2D" for c in components)
    for comp in components:
        kind = comp.get("type")
        ox, oy = comp.get("offset", [0, 0])
        c, s = math.cos(angle), math.sin(angle)
        cx, cy = x + (ox * sx) * c - (oy * sy) * s, y + (ox * sx) * s + (oy * sy) * c
        if kind == "BoxCollider2D":
            w, h = comp.get("size", [1, 1])
            out.append(Box(cx, cy, abs(w * sx) / 2, abs(h * sy) / 2, angle))
        elif kind == "CircleCollider2D":
            out.append(Circle(cx, cy, comp.get("radius", 0.5) * max(abs(sx), abs(sy))))
        else:
            continue
        out[-1].moves = moves
    for child in base.get("children", []) + node.get("children", []):
        if depth < 8:
            _colliders_of(child, world, out, depth + 1, moves)


def stage_numbers():
    """Every layout under Stages/, in order."""
    names = os.listdir(os.path.join(RESOURCES, "Stages"))
    return sorted(int(n[5:-12]) for n in names if n.startswith("Stage") and n.endswith(".prefab.json"))


def colliders(stage):
    root = load_prefab(f"Stages/Stage{stage}")
    out = []
    for child in root.get("children", []):
        _colliders_of(child, (0, 0, 0, 1, 1), out)
    return out


def clearance(shapes, points):
    """The smallest distance from any of the points to any collider."""
    return min((sh.distance(x, y) for sh in shapes for x, y in points), default=float("inf"))


def blocked_at(shapes, points, margin=0.0):
    """Index of the first point inside a collider (grown by `margin`), or None."""
    for i, (x, y) in enumerate(points):
        if any(sh.contains(x, y, margin) for sh in shapes):
            return i
    return None
