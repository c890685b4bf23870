#!/usr/bin/env python3
"""Stage solver: tries drawn strokes on a stage layout by replaying them in the real game.

Every try writes a scripted input file (strokes.py), runs `vorro --headless --renderer null
--scene VorroStage --stage N` on it and reads the trace: a "merge" is a clear, a "death" a miss.
The runs are deterministic, so a try that clears once clears every time; what the search looks
for is a family of strokes that clear, so that the recorded one has margin around it.

Commands (run with --help for each):
  run     one try; strokes as "x,y x,y ..." lists, optional screenshots
  search  a grid of candidate strokes: a Python expression over named parameters, built from
          the shapes below, e.g.
            search --stage 2 --candidate "[seg((-2.8, a), (1.2, b))]" --param a=0:1:5 --param b=-3:-2:5
  jitter  robustness of a recorded solution: shifts and bends it at random and counts the clears
  tap     a single tap far from everything must not clear the stage
  random  random straight strokes anywhere: how often a layout clears by chance
  check   replays every recorded solution (and the solutions after a stray tap) and the tap
          alone; the summary the stage test also asserts
  write   writes assets/solutions/StageN.input.json from solutions.py
  overview  every layout's first frame side by side in one PNG, to judge them at a glance
          (--solution --frame N: each recorded solution at frame N, moving parts mid-play)

Shapes (world units, drawing plane): seg(p, q), poly(p, q, ...), vee(left, bottom, right),
cup(cx, bottom_y, half_width, height), arc(cx, cy, r, deg0, deg1), hook(p, q, lip),
shift(shape, dx, dy), at(frame, shape) (a stroke that starts at that frame: timing against
the moving parts, most of which set off when the first stroke ends) and tap() (the stage test's
stray tap, to put first). A candidate is a list of
strokes; a stroke is a point list or a dict {"points": [...], "start": frame, "step": units}.
"""
import argparse
import concurrent.futures
import itertools
import json
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import layout  # noqa: E402
import strokes as strokes_mod  # noqa: E402
import solutions as solutions_mod  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_BINARY = os.path.join(ROOT, "build", "helper-stages", "app", "vorro")
# The asset folder the game reads; --assets points at another (e.g. a copy with a longer debug list).
ASSETS = os.environ.get("VORRO_ASSETS", os.path.join(ROOT, "assets"))
# The top right corner (screen 520, 940), which every layout keeps free; the stage test taps there.
TAP_POINT = strokes_mod.to_world(520, 940)


# ---------------------------------------------------------------------------- shapes

def seg(p, q):
    return [list(p), list(q)]


def poly(*points):
    return [list(p) for p in points]


def vee(left, bottom, right):
    return [list(left), list(bottom), list(right)]


def cup(cx, bottom_y, half_width, height):
    """A flat-bottomed cup: down the left side, along the bottom, up the right side."""
    return [[cx - half_width - 0.25, bottom_y + height], [cx - half_width, bottom_y],
            [cx + half_width, bottom_y], [cx + half_width + 0.25, bottom_y + height]]


def arc(cx, cy, r, deg0, deg1, n=12):
    return [[cx + r * math.cos(math.radians(deg0 + (deg1 - deg0) * i / n)),
             cy + r * math.sin(math.radians(deg0 + (deg1 - deg0) * i / n))] for i in range(n + 1)]


def hook(p, q, lip):
    """A segment p->q with a short upturned lip at q (a ramp that keeps a ball from leaving)."""
    return [list(p), list(q), [q[0] + (0.2 if q[0] >= p[0] else -0.2), q[1] + lip]]


def shift(shape, dx, dy):
    return [[x + dx, y + dy] for x, y in shape]


def at(frame, shape):
    """A stroke whose finger goes down at `frame` (play starts at 33; moving parts set off when
    the first stroke ends): for strokes that must meet a moving part at the right moment."""
    return {"points": shape, "start": int(round(frame))}


def tap():
    """The stray tap far from everything that the stage test makes (frame 40, top right corner):
    put it first in a candidate to solve a layout after its balls were released by it."""
    return {"points": [list(TAP_POINT)], "start": strokes_mod.FIRST_FRAME}


SHAPES = {f.__name__: f for f in (seg, poly, vee, cup, arc, hook, shift, at, tap)}
SHAPES.update(math=math, sin=math.sin, cos=math.cos, radians=math.radians)


# ---------------------------------------------------------------------------- one run

class Outcome:
    def __init__(self, kind, frame=None, detail=""):
        self.kind, self.frame, self.detail = kind, frame, detail

    @property
    def cleared(self):
        return self.kind == "clear"

    def __str__(self):
        if self.kind == "none":
            return "nothing"
        if self.kind in ("blocked", "tight"):
            return self.detail
        return f"{self.kind}{(' ' + self.detail) if self.detail else ''} @{self.frame}"


def read_outcome(trace_path):
    """First merge or death decides; a death before the merge is a miss."""
    with open(trace_path, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            e = json.loads(line)
            if e.get("event") == "merge":
                return Outcome("clear", e["frame"], str(e.get("number", "")))
            if e.get("event") == "death":
                return Outcome("death", e["frame"], e.get("kind", ""))
    return Outcome("none")


def normalise(candidate):
    out = []
    for s in candidate:
        out.append(dict(s) if isinstance(s, dict) else {"points": s})
    return out


def blocked(stage, candidate):
    """Where a stroke would hit a collider: the first stroke against the whole starting layout,
    later ones against the parts that do not move. None when every stroke is free."""
    shapes = layout.colliders(stage)
    for i, stroke in enumerate(normalise(candidate)):
        pts = strokes_mod.resample(stroke["points"], stroke.get("step", strokes_mod.STEP))
        use = shapes if i == 0 else [s for s in shapes if not s.moves]
        at = layout.blocked_at(use, pts)
        if at is not None:
            return f"stroke {i + 1} blocked at ({pts[at][0]:.2f}, {pts[at][1]:.2f})"
    return None


def clearance(stage, candidate):
    """How close the strokes come to a collider (first stroke: the whole layout; later ones: the
    parts that do not move), in world units; small values mean a shaky hand gets paused."""
    shapes = layout.colliders(stage)
    worst = float("inf")
    for i, stroke in enumerate(normalise(candidate)):
        pts = strokes_mod.resample(stroke["points"], stroke.get("step", strokes_mod.STEP))
        worst = min(worst, layout.clearance(shapes if i == 0 else [s for s in shapes if not s.moves], pts))
    return worst


def run(binary, stage, candidate, frames=720, shots=None, shot_every=30, check=True):
    reason = blocked(stage, candidate) if check else None
    if reason:
        return Outcome("blocked", None, reason)
    with tempfile.TemporaryDirectory(prefix="vorro-solve-") as tmp:
        input_path = os.path.join(tmp, "input.json")
        trace_path = os.path.join(tmp, "trace.jsonl")
        strokes_mod.write_input(input_path, normalise(candidate))
        cmd = [binary, "--headless", "--scene", "VorroStage", "--stage", str(stage), "--input", input_path,
               "--frames", str(frames), "--trace", trace_path, "--data-dir", os.path.join(tmp, "data"),
               "--assets", ASSETS]
        if shots:
            os.makedirs(shots, exist_ok=True)
            cmd += ["--renderer", "software", "--screenshot-every", str(shot_every), "--screenshot-dir", shots]
        else:
            cmd += ["--renderer", "null"]
        done = subprocess.run(cmd, cwd=tmp, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0 or not os.path.exists(trace_path):
            last = done.stdout.strip().splitlines()[-1:] or [f"exit code {done.returncode}"]
            return Outcome("error", None, last[0])
        return read_outcome(trace_path)


def run_many(binary, stage, candidates, frames, jobs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda c: run(binary, stage, c, frames), candidates))


# ---------------------------------------------------------------------------- commands

def parse_param(text):
    """name=lo:hi:n (n values, ends included) or name=v1,v2,..."""
    name, values_text = text.split("=", 1)
    if ":" in values_text:
        lo, hi, n = values_text.split(":")
        lo, hi, n = float(lo), float(hi), int(n)
        values = [lo] if n == 1 else [round(lo + (hi - lo) * i / (n - 1), 4) for i in range(n)]
    else:
        values = [float(v) for v in values_text.split(",")]
    return name, values


def candidate_of(args):
    if args.stroke:
        return [strokes_mod.parse_points(s) for s in args.stroke]
    if args.solution:
        return solutions_mod.SOLUTIONS[args.stage]["strokes"]
    return tap_candidate()


def cmd_run(args):
    shots = args.shots or (tempfile.mkdtemp(prefix="vorro-shots-") if args.sheet else None)
    outcome = run(args.binary, args.stage, candidate_of(args), args.frames, shots, args.shot_every)
    print(f"Stage{args.stage}: {outcome}")
    if args.sheet and outcome.kind != "blocked":
        import contact_sheet
        contact_sheet.main([shots, args.sheet, "--limit", "18"])


def cmd_search(args):
    params = [parse_param(p) for p in args.param]
    names = [n for n, _ in params]
    combos = list(itertools.product(*[v for _, v in params]))
    candidates = [eval(args.candidate, dict(SHAPES), dict(zip(names, c))) for c in combos]  # noqa: S307
    outcomes = run_many(args.binary, args.stage, candidates, args.frames, args.jobs)
    if args.min_clearance > 0:
        # Strokes that graze a collider count as misses here: a player's hand is not that exact.
        for i, c in enumerate(candidates):
            room = clearance(args.stage, c)
            if outcomes[i].cleared and room < args.min_clearance:
                outcomes[i] = Outcome("tight", None, f"clears, but only {room:.2f} from a collider")
    clears = 0
    for combo, outcome in zip(combos, outcomes):
        clears += outcome.cleared
        if outcome.cleared or not args.only_clears:
            print("  ".join(f"{n}={v:g}" for n, v in zip(names, combo)), "->", outcome)
    print(f"{clears}/{len(combos)} cleared")
    best = most_central(params, combos, outcomes)
    for score, total, combo in best[:3]:
        print(f"central: {'  '.join(f'{n}={v:g}' for n, v in zip(names, combo))}  "
              f"({score}/{total} grid neighbours also clear)")


def most_central(params, combos, outcomes):
    """Clearing grid points ranked by how many of their grid neighbours (one step along any
    set of axes) clear as well: the recorded solution should sit in the middle of such a patch."""
    index = {}
    for i, combo in enumerate(combos):
        index[tuple(values.index(v) for (_, values), v in zip(params, combo))] = outcomes[i].cleared
    ranked = []
    for key, cleared in index.items():
        if not cleared:
            continue
        score = total = 0
        for step in itertools.product((-1, 0, 1), repeat=len(key)):
            if any(step):
                neighbour = tuple(k + d for k, d in zip(key, step))
                if neighbour in index:
                    total += 1
                    score += index[neighbour]
        combo = tuple(values[k] for (_, values), k in zip(params, key))
        ranked.append((score, total, combo))
    ranked.sort(key=lambda r: (-(r[0] / r[1]) if r[1] else 0, -r[0]))
    return ranked


def jitter(candidate, rng, shift_by, bend_by, step_by):
    out = []
    for stroke in normalise(candidate):
        dx, dy = rng.uniform(-shift_by, shift_by), rng.uniform(-shift_by, shift_by)
        pts = [[x + dx + rng.uniform(-bend_by, bend_by), y + dy + rng.uniform(-bend_by, bend_by)]
               for x, y in stroke["points"]]
        s = dict(stroke, points=pts)
        s["step"] = stroke.get("step", strokes_mod.STEP) * (1 + rng.uniform(-step_by, step_by))
        if "start" in s:
            s["start"] = max(strokes_mod.FIRST_FRAME, s["start"] + rng.randint(-3, 3))
        out.append(s)
    return out


def robustness(binary, stage, samples, shift_by, bend_by, jobs, seed=7, after_tap=False):
    rng = random.Random(seed * 1000 + stage)
    if after_tap:
        # The tap stays where the stage test puts it; only the strokes after it are moved.
        base = solutions_mod.SOLUTIONS[stage]["after_tap"]["strokes"]
        candidates = [[tap()] + jitter(base, rng, shift_by, bend_by, 0.2) for _ in range(samples)]
    else:
        base = solutions_mod.SOLUTIONS[stage]["strokes"]
        candidates = [jitter(base, rng, shift_by, bend_by, 0.2) for _ in range(samples)]
    # Run them all, also those that touch a collider: the game pauses such a stroke and the
    # rest of it still counts, as for a player's shaky hand.
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        outcomes = list(pool.map(lambda c: run(binary, stage, c, 900, check=False), candidates))
    touched = sum(blocked(stage, c) is not None for c in candidates)
    return sum(o.cleared for o in outcomes), outcomes, touched


def cmd_jitter(args):
    stages = args.stage or sorted(s for s in solutions_mod.SOLUTIONS
                                  if not args.after_tap or "after_tap" in solutions_mod.SOLUTIONS[s])
    for stage in stages:
        clears, outcomes, touched = robustness(args.binary, stage, args.samples, args.shift, args.bend, args.jobs,
                                               after_tap=args.after_tap)
        misses = {}
        for o in outcomes:
            if not o.cleared:
                misses[str(o).split(" @")[0]] = misses.get(str(o).split(" @")[0], 0) + 1
        print(f"Stage{stage}: {clears}/{args.samples} jittered solutions clear "
              f"(shift ±{args.shift}, bend ±{args.bend}; {touched} of them touch a collider)  others: {misses}")


def cmd_random(args):
    """How easy a layout is to clear by chance: random straight strokes anywhere on the screen."""
    half_w, half_h = strokes_mod.to_world(strokes_mod.SCREEN[0], strokes_mod.SCREEN[1])
    stages = args.stage or sorted(solutions_mod.SOLUTIONS)
    for stage in stages:
        rng = random.Random(1000 + stage)
        candidates = []
        while len(candidates) < args.samples:
            p = [rng.uniform(-half_w, half_w), rng.uniform(-half_h, half_h)]
            q = [rng.uniform(-half_w, half_w), rng.uniform(-half_h, half_h)]
            candidates.append([seg(p, q)])
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            outcomes = list(pool.map(lambda c: run(args.binary, stage, c, 900, check=False), candidates))
        print(f"Stage{stage}: {sum(o.cleared for o in outcomes)}/{args.samples} random strokes clear")


def tap_candidate(point=TAP_POINT):
    return [{"points": [list(point)], "start": strokes_mod.FIRST_FRAME}]


def cmd_tap(args):
    stages = args.stage or layout.stage_numbers()
    for stage in stages:
        print(f"Stage{stage}: tap ->", run(args.binary, stage, tap_candidate(), 660))


def cmd_check(args):
    stages = args.stage or sorted(solutions_mod.SOLUTIONS)
    jobs = []
    for stage in stages:
        jobs.append((stage, "solution", solutions_mod.SOLUTIONS[stage]["strokes"], 900))
        if "after_tap" in solutions_mod.SOLUTIONS[stage]:
            jobs.append((stage, "after tap", after_tap_candidate(stage), 900))
        jobs.append((stage, "tap", tap_candidate(), 660))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        outcomes = list(pool.map(lambda j: run(args.binary, j[0], j[2], j[3]), jobs))
    ok = True
    for (stage, what, _, _), outcome in zip(jobs, outcomes):
        good = outcome.cleared if what != "tap" else not outcome.cleared
        if what == "solution":
            strokes = solutions_mod.SOLUTIONS[stage]["strokes"]
            note = f"clearance {clearance(stage, strokes):.2f}"
            if not recorded_file_matches(stage, strokes):
                good, note = False, note + f"; {solution_path(stage)} is stale, run write"
        elif what == "after tap":
            note = "after the stray tap"
            if not recorded_file_matches(stage, after_tap_candidate(stage), tap_first=True):
                good, note = False, note + f"; {solution_path(stage, tap_first=True)} is stale, run write"
        else:
            free = layout.clearance(layout.colliders(stage), [TAP_POINT])
            note = f"tap point {free:.2f} from the nearest collider"
            good &= free > 0.1
        ok &= good
        print(f"Stage{stage:<3} {what:<9} {str(outcome):<22} {'ok' if good else 'WRONG'}  {note}")
    sys.exit(0 if ok else 1)


def solution_path(stage, tap_first=False):
    return os.path.join(ROOT, "assets", "solutions", f"Stage{stage}{'.tap' if tap_first else ''}.input.json")


def after_tap_candidate(stage):
    """The stray tap, then the strokes of the layout's "after_tap" solution."""
    return [tap()] + solutions_mod.SOLUTIONS[stage]["after_tap"]["strokes"]


def recorded_file_matches(stage, strokes, tap_first=False):
    try:
        with open(solution_path(stage, tap_first), encoding="utf-8") as f:
            return f.read() == strokes_mod.document_text(strokes_mod.input_document(normalise(strokes)))
    except OSError:
        return False


def cmd_overview(args):
    """Every layout as it first appears (before any stroke), side by side in one PNG; with
    --solution, each one at --frame of its recorded solution (the moving parts mid-play)."""
    import contact_sheet
    import shutil
    stages = args.stage or layout.stage_numbers()
    at_frame = args.frame or (strokes_mod.FIRST_FRAME - 4)
    with tempfile.TemporaryDirectory(prefix="vorro-overview-") as tmp:
        def shoot(stage):
            shots = os.path.join(tmp, f"run{stage}")
            strokes = solutions_mod.SOLUTIONS[stage]["strokes"] if args.solution else []
            run(args.binary, stage, strokes, at_frame, shots, at_frame, check=False)
            frame = f"frame_{at_frame:06d}.png"
            shutil.copy(os.path.join(shots, frame), os.path.join(tmp, f"stage{stage:02d}.png"))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            list(pool.map(shoot, stages))
        contact_sheet.main([tmp, args.out, "--columns", "6", "--limit", str(len(stages))])


def cmd_write(args):
    stages = args.stage or sorted(solutions_mod.SOLUTIONS)
    for stage in stages:
        path = solution_path(stage)
        strokes_mod.write_input(path, normalise(solutions_mod.SOLUTIONS[stage]["strokes"]))
        print("wrote", os.path.relpath(path, ROOT))
        if "after_tap" in solutions_mod.SOLUTIONS[stage]:
            path = solution_path(stage, tap_first=True)
            strokes_mod.write_input(path, normalise(after_tap_candidate(stage)))
            print("wrote", os.path.relpath(path, ROOT))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.environ.get("VORRO", DEFAULT_BINARY), help="the vorro program")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    parser.add_argument("--assets", help="asset folder (default: $VORRO_ASSETS, else this tree's assets/)")
    sub = parser.add_subparsers(dest="command", required=True)

    p = sub.add_parser("run")
    p.add_argument("--stage", type=int, required=True)
    p.add_argument("--stroke", action="append", default=[], help='"x,y x,y ..." (a single point is a tap)')
    p.add_argument("--solution", action="store_true", help="the recorded solution (default without --stroke: a tap)")
    p.add_argument("--frames", type=int, default=900)
    p.add_argument("--shots", help="folder for screenshots (software renderer)")
    p.add_argument("--sheet", help="also put the screenshots side by side in this PNG")
    p.add_argument("--shot-every", type=int, default=30)
    p.set_defaults(func=cmd_run)

    p = sub.add_parser("search")
    p.add_argument("--stage", type=int, required=True)
    p.add_argument("--candidate", required=True, help="Python expression giving a list of strokes")
    p.add_argument("--param", action="append", default=[], help="name=lo:hi:n or name=v1,v2")
    p.add_argument("--frames", type=int, default=720)
    p.add_argument("--only-clears", action="store_true")
    p.add_argument("--min-clearance", type=float, default=0.0,
                   help="count a clear only when the strokes keep this far from every collider")
    p.set_defaults(func=cmd_search)

    p = sub.add_parser("jitter")
    p.add_argument("--stage", type=int, action="append")
    p.add_argument("--samples", type=int, default=40)
    p.add_argument("--shift", type=float, default=0.15, help="whole-stroke shift, world units")
    p.add_argument("--bend", type=float, default=0.08, help="per-point offset, world units")
    p.add_argument("--after-tap", action="store_true", help="the solutions after a stray tap")
    p.set_defaults(func=cmd_jitter)

    p = sub.add_parser("random")
    p.add_argument("--stage", type=int, action="append")
    p.add_argument("--samples", type=int, default=40)
    p.set_defaults(func=cmd_random)

    p = sub.add_parser("overview")
    p.add_argument("--stage", type=int, action="append")
    p.add_argument("--solution", action="store_true", help="play each recorded solution")
    p.add_argument("--frame", type=int, help="the frame to show (default: just before the first stroke)")
    p.add_argument("--out", required=True, help="PNG to write")
    p.set_defaults(func=cmd_overview)

    for name, func in (("tap", cmd_tap), ("check", cmd_check), ("write", cmd_write)):
        p = sub.add_parser(name)
        p.add_argument("--stage", type=int, action="append")
        p.set_defaults(func=func)

    args = parser.parse_args()
    if args.assets:
        global ASSETS
        ASSETS = args.assets
    args.func(args)


if __name__ == "__main__":
    main()
