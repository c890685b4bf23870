"""The recorded solution of every stage layout, as world-space strokes (see strokes.py).

`solve.py write` turns these into assets/solutions/StageN.input.json; `solve.py check` replays
them; `solve.py jitter` measures how much they can be moved and still clear. Each entry says in
words what the strokes do, so that a changed layout can be solved again with `solve.py search`.
A stroke is a list of points, drawn in order; strokes follow each other ten frames apart.
"""

SOLUTIONS = {
    1: {
        "idea": "a wide V under both balls; they roll down its arms and meet at the bottom",
        "strokes": [
            [[-2.6, 0.9], [-1.3, -2.2], [0.0, -2.75], [1.3, -2.2], [2.6, 0.9]],
        ],
    },
    2: {
        "idea": "a ramp from the left ledge down to the shelf catches the falling ball",
        "strokes": [
            [[-2.1, 0.8], [0.8, -1.9]],
        ],
    },
    3: {
        "idea": "a bridge from the end of the hill to the far bank",
        "strokes": [
            [[-1.0, 0.0], [1.3, -0.9]],
        ],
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
            [[0.6, 1.0], [1.55, 0.65], [1.9, -0.3], [2.9, 0.2]],
        ],
    },
    9: {
        "idea": "a long ramp under the overhang, from the bracket on the wall over the floor needles",
        "strokes": [
            [[2.65, 0.0], [-1.6, -2.0]],
        ],
    },
    10: {
        "idea": "two bridges: over the needle shelf at the top, then over the pit on the way back",
        "strokes": [
            [[-0.7, 3.1], [1.45, 2.8]],
            [[0.4, -0.7], [-1.8, -1.7]],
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
            [[-0.7, -1.9], [0.65, -2.3], [0.85, -1.7]],
            [[-0.7, 3.3], [1.35, 2.9]],
            [[2.65, 0.8], [-0.55, 0.1]],
        ],
    },
}
