/*
 * Paints single frames of three short animated clips in software, with no window or graphics
 * device. DrawFrame turns a frame index into a time from 0 to 1, lets one scene function paint a
 * fresh Canvas from back to front, stamps the frame index on top as a pattern of dots, and moves
 * the pixels out. A frame depends only on its clip and index, so frames can be drawn in any order.
 * The scenes use fixed coordinates that suit the 360 x 640 size in the clip table.
 */
#include "HouseAdFrames.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>

namespace houseads {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Pixels are stored row by row from the top, so y grows downwards. Set and Get do not check
// bounds; each drawing method clips to the canvas before calling them.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Rgb{0, 0, 0}) {}

    void VerticalGradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < h_; ++y) {
            // Runs from 0 on the top row to 1 on the bottom row, so the canvas needs at least two
            // rows.
            double t = static_cast<double>(y) / (h_ - 1);
            Rgb c = Mix(top, bottom, t);
            for (int x = 0; x < w_; ++x) Set(x, y, c);
        }
    }
    // The right and bottom edges are exclusive: x1 and y1 are the first column and row left
    // unpainted.
    void Rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) Set(x, y, c);
    }
    void Disc(double cx, double cy, double r, Rgb c) {
        for (int y = std::max(0, static_cast<int>(cy - r - 1)); y <= std::min(h_ - 1, static_cast<int>(cy + r + 1)); ++y)
            for (int x = std::max(0, static_cast<int>(cx - r - 1)); x <= std::min(w_ - 1, static_cast<int>(cx + r + 1)); ++x) {
                // Distance is taken from the pixel's centre, and the edge fades over one pixel:
                // with r = 48, a distance of 47.5 covers fully, 48 half and 48.5 not at all.
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
                if (cover > 0) Set(x, y, Mix(Get(x, y), c, cover));
            }
    }
    // A round-capped stroke from (x0, y0) to (x1, y1).
    void Stroke(double x0, double y0, double x1, double y1, double halfWidth, Rgb c) {
        double len = std::hypot(x1 - x0, y1 - y0);
        // Discs are stamped about a quarter of the stroke's width apart, close enough to look
        // solid. A 304.6 pixel line with half width 7 takes 87 steps. A stroke of no length still
        // gets one step, which leaves a dot.
        int steps = std::max(1, static_cast<int>(len / (halfWidth * 0.5)));
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, halfWidth, c);
        }
    }
    // An upward spike with its base on row `baseY`.
    void Spike(double cx, int baseY, double halfBase, double height, Rgb c) {
        // Each row is a one-pixel-high Rect that widens towards the base. At the tip half is 0,
        // and the + 1 below keeps that row one pixel wide.
        for (int y = static_cast<int>(baseY - height); y < baseY; ++y) {
            double t = (baseY - y) / height;  // 1 at the tip
            double half = halfBase * (1 - t);
            Rect(static_cast<int>(cx - half), y, static_cast<int>(cx + half + 1), y + 1, c);
        }
    }
    // A number in the game's UI font, its digits `digitHeight` pixels tall, centred on (cx, cy).
    void Number(int value, double cx, double cy, int digitHeight, Rgb c) {
        // Loaded on first use and shared by later frames. If there is no font or the run cannot be
        // rendered, the ball simply goes without its number.
        static const std::shared_ptr<engine::Font> font = engine::Font::Default();
        // The digits of the UI font fill about 0.73 of the em; the run is cropped to its ink.
        int size = static_cast<int>(std::lround(digitHeight / 0.73));
        auto run = font ? font->RenderRun(std::to_string(value), size, engine::kFontBold) : nullptr;
        if (!run) return;
        // The box starts inside out, so the first inked pixel sets all four sides; x1 still at -1
        // means there was no ink.
        int x0 = run->width(), y0 = run->height(), x1 = -1, y1 = -1;
        for (int y = 0; y < run->height(); ++y)
            for (int x = 0; x < run->width(); ++x)
                if (run->GetPixel(x, y).a > 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 < 0) return;
        // Centres the ink itself, not the run with its blank margins. The + 1 is there because x1
        // and y1 are inclusive.
        int left = static_cast<int>(std::lround(cx - (x1 - x0 + 1) / 2.0));
        int top = static_cast<int>(std::lround(cy - (y1 - y0 + 1) / 2.0));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int px = left + x - x0, py = top + y - y0;
                if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
                double cover = run->GetPixel(x, y).a / 255.0;
                if (cover > 0) Set(px, py, Mix(Get(px, py), c, cover));
            }
    }
    // A numbered ball: a white rim, the face, the number.
    void Ball(double cx, double cy, double r, Rgb face, int number) {
        Disc(cx, cy, r, Rgb{255, 255, 255});
        // Painted over the white disc, leaving a 5 pixel rim, so r must be larger than 5.
        Disc(cx, cy, r - 5, face);
        // At least 38 pixels: about 12 on a 540 x 960 screen, where the card shows the clip at 0.32.
        Number(number, cx, cy, std::max(38, static_cast<int>(r * 0.9)), Rgb{255, 255, 255});
    }

    // Empties the canvas, so this must be the last call on it.
    std::vector<Rgb> Take() { return std::move(px_); }

    // Keep t within 0 to 1, or the result may not fit a byte. The subtraction is done in int, so
    // fading down works too: 200 to 100 at 0.25 gives 175.
    static Rgb Mix(Rgb a, Rgb b, double t) {
        auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
        return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
    }

private:
    void Set(int x, int y, Rgb c) { px_[static_cast<size_t>(y) * w_ + x] = c; }
    Rgb Get(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

    int w_, h_;
    std::vector<Rgb> px_;
};

// Starts and stops gently: 0.25 gives about 0.16, 0.5 gives 0.5, and the ends stay at 0 and 1.
double Ease(double t) { return t * t * (3 - 2 * t); }

// Two balls roll together and merge into the next number.
void MergeScene(Canvas& c, double t) {
    c.VerticalGradient({70, 130, 220}, {150, 200, 250});
    c.Rect(0, 420, 360, 440, {60, 60, 90});  // the floor
    if (t < 0.6) {
        // The centres close in from 60 and 300 to 150 and 210. The rims meet at p = 0.8, when the
        // gap is 96, and the balls overlap until they are replaced.
        double p = Ease(t / 0.6);
        c.Ball(60 + 90 * p, 370, 48, {235, 110, 90}, 4);
        c.Ball(300 - 90 * p, 370, 48, {235, 110, 90}, 4);
    } else {
        double grow = std::min(1.0, (t - 0.6) / 0.15);
        // The centre rises as the radius grows from 48 to 60, so the bottom stays at 418, just
        // above the floor at 420.
        c.Ball(180, 418 - 48 - 12 * grow, 48 + 12 * grow, {245, 180, 60}, 8);
    }
}

// A line is drawn under a hanging ball; the ball drops onto it and rolls off.
void LineScene(Canvas& c, double t) {
    c.VerticalGradient({250, 220, 170}, {245, 160, 110});
    double draw = std::clamp(t / 0.4, 0.0, 1.0);
    // The far end travels from (40, 300) to (320, 420), which it reaches at t = 0.4, before the
    // ball is let go at 0.45.
    c.Stroke(40, 300, 40 + 280 * draw, 300 + 120 * draw, 7, {60, 45, 40});
    double ballX = 120, ballY = 120;
    if (t > 0.45) {
        double fall = std::min(1.0, (t - 0.45) / 0.2);
        // Squaring fall makes the drop speed up. The target is the line's height at x = 120, which
        // is 80 of its 280 pixels along, about 334, less 42 for the ball's radius of 34 and the
        // line's half width of 7. It ends near 292, where the roll below begins, so the ball does
        // not jump.
        ballY = 120 + (300 + 120 * (80.0 / 280.0) - 42 - 120) * fall * fall;
        if (t > 0.65) {
            double roll = (t - 0.65) / 0.35;
            ballX = 120 + 170 * roll;
            ballY = 300 + 120 * ((ballX - 40) / 280.0) - 42;
        }
    }
    c.Ball(ballX, ballY, 34, {90, 170, 90}, 2);
}

// A ball bounces along over a row of needles.
void NeedleScene(Canvas& c, double t) {
    c.VerticalGradient({40, 150, 120}, {130, 220, 170});
    for (int i = 0; i < 9; ++i) c.Spike(20 + i * 40, 470, 16, 60, {200, 200, 215});
    c.Rect(0, 470, 360, 490, {40, 60, 60});
    double x = 40 + 280 * t;
    // The absolute sine gives three equal hops, with the ball lowest at t = 0, 1/3, 2/3 and 1; its
    // centre moves between y = 380 and y = 130.
    double bounce = std::fabs(std::sin(t * 3 * kPi));
    c.Ball(x, 380 - 250 * bounce, 36, {90, 110, 235}, 16);
}

// Writes k as two digits in base kCounterCells, the upper row counting whole runs of the lower
// one. Frame 0 lights cell 0 in both rows, and frame kCounterCells lights cell 1 above and cell 0
// below. The pattern repeats after kCounterCells squared frames.
void Counter(Canvas& c, int k, Rgb band) {
    c.Rect(0, kCounterTop, kCounterCells * kCounterCellSize, kCounterTop + 2 * kCounterCellSize, band);
    for (int row = 0; row < 2; ++row) {
        int lit = row == 0 ? (k / kCounterCells) % kCounterCells : k % kCounterCells;
        int x, y;
        CounterCellCentre(row, lit, x, y);
        c.Disc(x, y, kCounterDotRadius, kCounterLit);
    }
}

}  // namespace

const std::vector<HouseAdClip>& Clips() {
    // A clip's position here is the number DrawFrame takes, so the order must match its switch; an
    // added entry without a case of its own would get the needle scene.
    static const std::vector<HouseAdClip> clips = {
        {"HouseAd1.mp4", "Merge Balls", "https://play.google.com/store/apps/details?id=com.vorro.mergeballs", 360, 640, 30, 120},
        {"HouseAd2.mp4", "Line Drop", "https://play.google.com/store/apps/details?id=com.vorro.linedrop", 360, 640, 30, 150},
        {"HouseAd3.mp4", "Needle Hop", "https://play.google.com/store/apps/details?id=com.vorro.needlehop", 360, 640, 30, 105},
    };
    return clips;
}

// The clip number indexes the table unchecked, so it must be a valid position, and k should run
// from 0 to frames - 1.
std::vector<Rgb> DrawFrame(int clip, int k) {
    const HouseAdClip& info = Clips()[static_cast<size_t>(clip)];
    Canvas c(info.width, info.height);
    // Dividing by frames - 1 makes the last frame land exactly on t = 1, the scene's end state.
    double t = static_cast<double>(k) / (info.frames - 1);
    switch (clip) {
        case 0: MergeScene(c, t); break;
        case 1: LineScene(c, t); break;
        default: NeedleScene(c, t); break;
    }
    static const Rgb kBands[3] = {{30, 50, 100}, {110, 55, 35}, {20, 70, 60}};
    // Drawn after the scene, so its solid band covers whatever the scene put there and the dots
    // stay readable.
    Counter(c, k, kBands[std::clamp(clip, 0, 2)]);
    return c.Take();
}

}  // namespace houseads
