#!/usr/bin/env python3
"""Turns world-space strokes into a scripted input file for `vorro --input`.

A stroke is a polyline on the drawing plane (z = 0) in world units. It is resampled into points
about STEP units apart and played as one mouse_down, one mouse_move per frame and one mouse_up,
the way a steady finger would draw it. The stage camera sits at (0, 0, -15) with a 40 degree
vertical field of view, so at the 540 x 960 screen one world unit is about 87.9 pixels and the
world origin is the middle of the screen (screen origin bottom left).

Used as a module by solve.py; on its own it writes a file:

    strokes.py --out Stage2.input.json --stroke "-2.6,0.2 0.4,-2.4" --stroke "1,1 2,1" --start 40
"""
import argparse
import json
import math

SCREEN = (540, 960)
CAMERA_DISTANCE = 15.0
FIELD_OF_VIEW = 40.0
PIXELS_PER_UNIT = (SCREEN[1] / 2) / (CAMERA_DISTANCE * math.tan(math.radians(FIELD_OF_VIEW / 2)))

FIRST_FRAME = 40   # play starts at frame 33; leave the title a few frames
STEP = 0.15        # world units between two mouse positions (one per frame)
GAP = 10           # frames between the end of one stroke and the start of the next


def to_screen(x, y):
    return (round(SCREEN[0] / 2 + x * PIXELS_PER_UNIT, 1), round(SCREEN[1] / 2 + y * PIXELS_PER_UNIT, 1))


def to_world(px, py):
    return ((px - SCREEN[0] / 2) / PIXELS_PER_UNIT, (py - SCREEN[1] / 2) / PIXELS_PER_UNIT)


def resample(points, step=STEP):
    """Points along the polyline, at most `step` apart, keeping every corner."""
    out = [tuple(points[0])]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        n = max(1, math.ceil(length / step))
        for i in range(1, n + 1):
            t = i / n
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return out


def stroke_events(points, start, step=STEP):
    """mouse_down, one mouse_move per frame, mouse_up; returns (events, frame after the stroke)."""
    pts = resample(points, step)
    events = []
    frame = start
    for i, (x, y) in enumerate(pts):
        sx, sy = to_screen(x, y)
        events.append({"frame": frame, "type": "mouse_down" if i == 0 else "mouse_move", "x": sx, "y": sy})
        frame += 1
    sx, sy = to_screen(*pts[-1])
    events.append({"frame": frame, "type": "mouse_up", "x": sx, "y": sy})
    return events, frame + 1


def input_document(strokes):
    """`strokes`: list of dicts {"points": [[x, y], ...], "start": frame?, "step": units?}.
    A stroke without "start" begins GAP frames after the previous one (the first at FIRST_FRAME)."""
    events = []
    next_frame = FIRST_FRAME
    for stroke in strokes:
        start = stroke.get("start", next_frame)
        if start < next_frame - GAP:
            raise ValueError(f"stroke starting at frame {start} overlaps the one before it")
        evs, end = stroke_events(stroke["points"], start, stroke.get("step", STEP))
        events += evs
        next_frame = end + GAP
    return {"screen": list(SCREEN), "events": events}


def document_text(doc):
    """The input file as text: one event a line, so recorded solutions diff well."""
    lines = ",\n".join("  " + json.dumps(e) for e in doc["events"])
    return '{\n "screen": %s,\n "events": [\n%s\n ]\n}\n' % (json.dumps(doc["screen"]), lines)


def write_input(path, strokes):
    with open(path, "w", encoding="utf-8") as out:
        out.write(document_text(input_document(strokes)))


def parse_points(text):
    return [[float(v) for v in pair.split(",")] for pair in text.split()]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, help="input file to write")
    parser.add_argument("--stroke", action="append", required=True,
                        help='world points "x,y x,y ..."; repeat for more strokes')
    parser.add_argument("--start", type=int, default=FIRST_FRAME, help="frame of the first mouse_down")
    args = parser.parse_args()
    strokes = [{"points": parse_points(s)} for s in args.stroke]
    strokes[0]["start"] = args.start
    write_input(args.out, strokes)


if __name__ == "__main__":
    main()
