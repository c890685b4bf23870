"""The recorded solution of every stage layout, as world-space strokes (see strokes.py).

`solve.py write` turns these into assets/solutions/StageN.input.json; `solve.py check` replays
them; `solve.py jitter` measures how much they can be moved and still clear. Each entry says in
words what the strokes do, so that a changed layout can be solved again with `solve.py search`.
A stroke is a list of points, drawn in order; strokes follow each other ten frames apart.

An entry may carry an "after_tap" solution as well: a stray tap first (which releases the balls),
then its strokes. The first stages are laid out so that they stay winnable after such a tap; `solve.py
write` records it as assets/solutions/StageN.tap.input.json, and the stage test replays it too.
"""

SOLUTIONS = {
    1: {
        "idea": "a V under both balls, resting on the tray; they roll down its arms and meet at the bottom",
        "strokes": [
            [[-2.1, 1.0], [0.0, -0.5], [2.1, 1.0]],
        ],
        "after_tap": {
            "idea": "the balls rest apart on the tray: a short stick dropped on the right one rolls it into the other",
            "strokes": [
                {"points": [[1.2, 0.6], [2.1, 1.3]], "start": 160},
            ],
        },
    },
    2: {
        "idea": "the falling ball drops into the pit; a short stick dropped on the waiting ball knocks it off "
                "the end of its shelf into the pit after it",
        "strokes": [
            [[1.2, 1.6], [2.1, 1.95]],
        ],
        "after_tap": {
            "idea": "the same stick, once the falling ball rests in the pit",
            "strokes": [
                {"points": [[1.3, 1.2], [2.2, 1.6]], "start": 160},
            ],
        },
    },
    3: {
        "idea": "a bridge from the hill to the far bank",
        "strokes": [
            [[-1.4, 0.2], [1.3, -0.35]],
        ],
        "after_tap": {
            "idea": "the rolling ball drops into the pit below the bank; a stick dropped on the waiting ball "
                    "knocks it down after it",
            "strokes": [
                {"points": [[1.3, 0.6], [2.1, 1.3]], "start": 160},
            ],
        },
    },
    4: {
        "idea": "a V that lands on the needles and holds both balls above them",
        "strokes": [
            [[-2.9, 0.6], [0.0, -2.6], [2.9, 0.6]],
        ],
    },
    5: {
        "idea": "a V drawn under the roof from wall to wall catches both balls as they roll off",
        "strokes": [
            [[-2.58, -0.6], [0.0, -2.8], [2.58, -0.6]],
        ],
    },
    6: {
        "idea": "a lid over the bomb pit, resting on the ends of both slopes",
        "strokes": [
            [[-1.2, 0.6], [0.9, 0.5]],
        ],
    },
    7: {
        "idea": "a ramp from the foot of the slide over the bomb down to the road",
        "strokes": [
            [[-0.15, -0.2], [1.7, -1.8]],
        ],
    },
    8: {
        "idea": "a hammock from the end of the slope to the post stops the first ball; the second rolls into it",
        "strokes": [
            [[0.6, 1.45], [1.55, 1.1], [1.9, 0.15], [2.9, 0.65]],
        ],
    },
    9: {
        "idea": "a long ramp under the overhang, from the bracket on the wall over the floor needles",
        "strokes": [
            [[2.65, 0.55], [-1.6, -1.45]],
        ],
    },
    10: {
        "idea": "two bridges: over the needle shelf at the top, then over the pit on the way back",
        "strokes": [
            [[-0.7, 3.05], [1.45, 2.75]],
            [[0.4, -0.75], [-1.8, -1.75]],
        ],
    },
    11: {
        "idea": "a ramp from the ledge catches the falling ball; a V on the floor stops the rolling bomb",
        "strokes": [
            [[-2.2, 0.1], [-0.8, -2.2]],
            [[0.5, -1.4], [0.95, -2.3], [1.4, -1.4]],
        ],
    },
    12: {
        "idea": "a hook holds the lower ball at the end of its slope, a bridge spans the needle shelf, "
                "and a long line from the wall carries the traveller over the bomb pit",
        "strokes": [
            [[-0.7, -1.95], [0.65, -2.35], [0.85, -1.75]],
            [[-0.7, 3.25], [1.35, 2.85]],
            [[2.65, 0.75], [-0.55, 0.05]],
        ],
    },
    13: {
        "idea": "a wide V under both balls: it lands on the sliding floor and rides it, and the balls meet at its bottom",
        "strokes": [
            [[-2.5, 0.5], [0.2, -2.4], [2.5, 0.5]],
        ],
    },
    14: {
        "idea": "a long ramp from above the ledge sends the falling ball down into the ferry as it comes back",
        "strokes": [
            [[-2.4, 1.0], [1.4, -1.27]],
        ],
    },
    15: {
        "idea": "the hatch slides away under the bomb pit; a lid resting on the ends of both slopes takes its place",
        "strokes": [
            [[-1.15, 0.65], [0.75, 0.55]],
        ],
    },
    16: {
        "idea": "a bridge from the hill to the far bank, high enough that the windmill's arms pass under it",
        "strokes": [
            [[-0.9, 1.35], [1.35, 0.75]],
        ],
    },
    17: {
        "idea": "a bridge from the bracket behind the gate over the needle pit to the low shelf; the ball "
                "waits at the gate, drops onto it when the gate lifts and rolls down to the other",
        "strokes": [
            [[-0.2, -0.6], [1.5, -0.9]],
        ],
    },
    18: {
        "idea": "the sweeper pushes the top ball off its shelf; a long ramp from above the peg down to the "
                "floor catches it and rolls it to the other",
        "strokes": [
            [[-2.8, 1.7], [1.4, -0.8]],
        ],
    },
    19: {
        "idea": "the tipping tray throws its ball to the right over the needles; a long ramp resting on the peg "
                "and the home shelf catches it and rolls it back left to the other",
        "strokes": [
            [[1.5, 0.65], [-1.45, -1.75]],
        ],
    },
    20: {
        "idea": "both lifts tip their balls toward the bombs between the shafts; a lid resting on the two inner "
                "shaft walls covers the bombs and the balls meet on it",
        "strokes": [
            [[-1.3, -0.25], [1.3, -0.25]],
        ],
    },
    21: {
        "idea": "the lift tips its ball onto the chute at the top of its run; a bridge from the chute, "
                "hooked over the corner of the home shelf, carries it over the needle pit",
        "strokes": [
            [[-0.7, 0.1], [1.8, -0.7], [2.02, -0.78]],
        ],
    },
    22: {
        "idea": "a lid over the bomb pit (its hatch slides away when play starts), then a ramp from the bracket on "
                "the right wall down to the peg: the ball drops off the ledge onto it and rolls into the ferry",
        "strokes": [
            [[-1.2, 3.05], [1.15, 2.45]],
            [[2.75, -0.05], [-0.6, -1.15]],
        ],
    },
    23: {
        "idea": "the sweeper pushes the top ball off its shelf: a ramp from above the peg brings it down to the "
                "middle ledge, and a bridge from the ledge to the home shelf carries it over the windmill",
        "strokes": [
            [[-2.8, 2.25], [-1.3, -0.1]],
            [[-0.85, -0.1], [1.875, -0.85]],
        ],
    },
    24: {
        "idea": "the lift tips its ball onto the chute: a lid over the bomb pit (its hatch slides away), then, "
                "once the ball has passed the door and dropped by the wall, a ramp from the bracket to the home shelf",
        "strokes": [
            [[-0.6, 2.2], [1.4, 1.62]],
            [[2.8, -1.0], [0.1, -2.05]],
        ],
    },
    29: {
        "idea": "a bridge over the needle gap between the two piers: the ball rolls across and drops off the far "
                "pier just as the cart, going round its three-point loop, comes back under it",
        "strokes": [
            [[-1.4, 1.2], [0.7, 0.95]],
        ],
    },
    30: {
        "idea": "a ramp from above the peg down to the cup; the catcher shuttles from the start and the line's "
                "end lets the bomb go, so it is drawn as the catcher comes under the bomb",
        "strokes": [
            {"points": [[2.0, -0.5], [-1.2, -1.75]], "start": 135},
        ],
    },
    31: {
        "idea": "the turning paddle lifts its ball over the top and flings it toward the needles; a ramp from "
                "above the peg to the cup's wall catches it and rolls it in",
        "strokes": [
            [[-0.1, -1.85], [1.8, -2.1]],
        ],
    },
    32: {
        "idea": "three balls: a floor across the well's ledges first, since the first line's end drops the ball in it, "
                "then, while the top ball rolls down its slope, a ramp from above the peg to the cup",
        "strokes": [
            [[1.32, -0.8], [2.68, -0.8]],
            {"points": [[0.4, 0.95], [-1.55, -1.7]], "start": 120},
        ],
    },
    33: {
        "idea": "the cart crosses the bottom, climbs and stops for good at the end of its three-point path; a ramp "
                "across the two pegs sends the rolling ball where the cart will stand, not where it starts",
        "strokes": [
            [[1.3, 1.3], [-0.3, 0.42]],
        ],
    },
    34: {
        "idea": "three balls, one safe pair: the bunker ball sits behind a bomb, so the rolling ball, which would fly "
                "into that bomb, is caught by a long ramp over the peg and sent back across to the ball in the cup",
        "strokes": [
            [[-1.15, 1.6], [1.7, -1.3]],
        ],
    },
    35: {
        "idea": "the bomb hangs where the ramp must go, and the first line's end lets it drop along with the ball over "
                "the needles: so a plank from the divider's bracket to the peg catches that ball first, and once the bomb has fallen away, "
                "before the shelf ball arrives, a ramp from the shelf's end down to the plank",
        "strokes": [
            [[1.32, -1.2], [2.8, -1.6]],
            {"points": [[-0.45, 1.45], [2.1, -0.75]], "start": 100},
        ],
    },
    36: {
        "idea": "three balls under a turning lid: the shelf ball rolls off to the left, so a ramp from the bracket over "
                "the peg sends it back onto the lid, and the finger is held until the lid leans down toward the bomb: "
                "the ball lands on its high end and the lid, turning on, tips it into the left cup; let go at once and "
                "the rising lid throws it out over the right",
        "strokes": [
            {"points": [[-2.65, 1.4], [-0.75, 0.55]], "start": 270},
        ],
    },
    60: {
        "idea": "the elevator lifts its ball and then slides right, which would leave the ball behind: an L drawn "
                "behind the ball rides the elevator as a backrest, and with nothing in front the ball rolls on onto "
                "the ledge when the elevator stops at the end of its path",
        "strokes": [
            [[-2.35, -0.74], [-2.35, -1.62], [-2.65, -1.62]],
        ],
    },
}
