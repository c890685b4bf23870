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
        "idea": "the falling ball drops into the pit; a short stick dropped on the ball waiting on the perch "
                "knocks it off into the pit after it",
        "strokes": [
            [[0.0, 0.8], [0.9, 1.1]],
        ],
        "after_tap": {
            "idea": "the same stick, once the falling ball rests in the pit",
            "strokes": [
                {"points": [[0.0, 0.8], [0.9, 1.1]], "start": 160},
            ],
        },
    },
    3: {
        "idea": "a bridge from the hill to the far bank",
        "strokes": [
            [[-1.3, 0.2], [1.4, -0.35]],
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
        "idea": "the left ball drops onto a bed of needles: a line drawn under it lands on the needles first, and "
                "the ball rolls off it down the sloping floor to the other",
        "strokes": [
            [[-1.4, -1.2], [0.4, -1.4]],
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
        "idea": "a V under both balls: the short floor sets off from the left when the V is let go and is under it "
                "by the time it comes down; the V rides the floor and the balls meet at its bottom",
        "strokes": [
            {"points": [[-2.1, 1.39], [0.0, -0.31], [2.1, 1.39]], "start": 125},
        ],
    },
    14: {
        "idea": "a long ramp from above the ledge sends the falling ball down into the ferry as it comes out from "
                "under the garage roof",
        "strokes": [
            {"points": [[-2.3, 1.99], [1.0, -0.22]], "start": 125},
        ],
    },
    15: {
        "idea": "the hatch hangs over the bomb pit, low enough to keep the balls apart, and lifts away when the "
                "line is let go: a lid drawn under it, resting on the ends of both slopes, takes its place",
        "strokes": [
            [[-1.15, 0.65], [0.75, 0.55]],
        ],
    },
    16: {
        "idea": "a bridge from the hill to the far bank, low enough to pass under the windmill: standing still, "
                "its arm would bar the way; turning, it lets the ball by and sweeps it on across",
        "strokes": [
            [[-0.8, 1.15], [1.3, 0.7]],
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
        "idea": "the lift tips its ball onto the chute at the top of its run; a bridge from the chute to the "
                "free end of the home shelf carries it over the needle pit",
        "strokes": [
            [[-0.7, 0.2], [1.6, -0.55]],
        ],
    },
    22: {
        "idea": "a lid over the bomb pit (its hatch slides away when play starts), then a ramp from the bracket on "
                "the right wall down to the peg: the ball drops off the ledge onto it and off the peg into the "
                "ferry, which sets off from under the peg and is only back there when the ball comes down",
        "strokes": [
            [[-1.0, 3.05], [1.35, 2.45]],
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
    25: {
        "idea": "three balls: the top ball falls toward the needles; a ramp from the bracket on the right wall "
                "down into the cup turns it onto the ball waiting there, while the ball on the left shelf stays put",
        "strokes": [
            {"points": [[2.605, 1.194], [0.603, -0.307]], "start": 125},
        ],
    },
    26: {
        "idea": "the paddle turns from the start under the top ball, which falls when the first line ends: a short "
                "dash far to the right, let go as the paddle swings out of the way, drops it past onto the cup's ball",
        "strokes": [
            {"points": [[2.6, 2.99], [2.6, 2.59]], "start": 153},
        ],
    },
    27: {
        "idea": "the cart makes one trip when the first line ends and stays there: a ramp from the left wall "
                "aims the falling ball where the cart stops, not where it stands",
        "strokes": [
            {"points": [[-2.65, 1.29], [-1.1, -0.51]], "start": 165},
        ],
    },
    28: {
        "idea": "the cart goes round a four-point loop: a gentle ramp from the left wall drops the ball where the "
                "cart climbs, since it stands elsewhere at the start",
        "strokes": [
            {"points": [[-2.65, 0.99], [-0.1, 0.44]], "start": 149},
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
        "idea": "a ramp from the bracket under the hanging ball to the cradle by the wall: the ball waits in the "
                "cradle, and the cart, swinging down and up its three-point path and back, brings its ball up "
                "under it",
        "strokes": [
            [[-2.3, 1.9], [0.6, 0.9]],
        ],
    },
    35: {
        "idea": "the drawbridge over the needle gap goes down and up from the start, and the hanging ball falls when "
                "the first line ends: a ramp across the spikes to the peg, drawn as the bridge goes down, then a lid "
                "over the bomb pit, from the home block to the pit wall",
        "strokes": [
            {"points": [[-1.55, 2.45], [1.35, 1.95]], "start": 185},
            [[-1.98, 0.35], [-0.85, 0.3]],
        ],
    },
    36: {
        "idea": "three balls, one safe pair: the bunker ball sits behind a bomb, so the rolling ball, which would fly "
                "into that bomb, is caught by a long ramp over the peg and sent back across to the ball in the cup",
        "strokes": [
            [[-1.15, 1.6], [1.7, -1.3]],
        ],
    },
    37: {
        "idea": "the bomb hangs where the ramp must go, and the first line's end lets it drop along with the ball over "
                "the needles: so a plank from the divider's bracket to the peg catches that ball first, and once the bomb has fallen away, "
                "before the shelf ball arrives, a ramp from the shelf's end down to the plank",
        "strokes": [
            [[1.32, -1.2], [2.8, -1.6]],
            {"points": [[-0.45, 1.45], [2.1, -0.75]], "start": 100},
        ],
    },
    38: {
        "idea": "the pusher shoves its ball up the hill, where gravity would roll it back, and off the crest: "
                "a bridge from the crest to the far bank carries it on to the other",
        "strokes": [
            [[0.15, 0.55], [1.85, 0.2]],
        ],
    },
    39: {
        "idea": "the pusher waits at the foot of the lane and can only take up a ball that is in front of it: "
                "a ramp from the bracket to the peg drops the falling ball into the lane, and the pusher shoves "
                "it up to the other",
        "strokes": [
            [[2.95, 1.15], [0.4, 0.35]],
        ],
    },
    40: {
        "idea": "the bomb drops straight onto the ball in the bowl as soon as play starts: a roof from the peg over "
                "the bowl's high left rim turns it aside, out of the bowl, while the other ball rolls in under it",
        "strokes": [
            [[1.1, 1.9], [-2.2, 0.1]],
        ],
    },
    41: {
        "idea": "the lift carries its ball up into the needles under the ceiling: a line from the top of the "
                "shaft's wall up to the peg scrapes the ball off the rising lift onto the shelf, where the other waits",
        "strokes": [
            [[-1.3, 1.4], [1.65, 2.75]],
        ],
    },
    42: {
        "idea": "the plow makes one trip: it shoves the bomb along the shelf into the hole, then sinks into the hole "
                "and stays there as its floor; a ramp from the bracket to the shelf brings the falling ball down "
                "behind the plow, and it rolls over the filled hole to the other",
        "strokes": [
            [[-2.8, 2.3], [-1.3, -0.1]],
        ],
    },
    43: {
        "idea": "three spans of the track are missing over spiked pits, one on each floor: three easy bridges, "
                "the first drawn at leisure, the other two while the ball rolls down to them",
        "strokes": [
            [[-0.9, 2.45], [1.0, 2.18]],
            [[1.1, -0.2], [-0.8, -0.48]],
            [[-0.8, -2.4], [1.1, -2.7]],
        ],
    },
    44: {
        "idea": "the bomb rolls out of its pipe and along the floor into the well, onto the ball waiting there, long "
                "before the other ball, rolling slowly along its ledge, drops short of the well: first a wall leaning "
                "on the peg stops the bomb, then, while that ball still rolls, a ramp from the bracket under the "
                "ledge's end to the well's rim",
        "strokes": [
            [[1.1, 1.2], [1.4, -0.5]],
            [[-2.5, -0.45], [-0.9, -0.6]],
        ],
    },
}
