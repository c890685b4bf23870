// vorro-ui-sprites: draws the screens' buttons, icons and panels from code, in the stage's
// hand-drawn style (warm colours, rounded shapes, wobbly ink outlines), so each one can be remade
// and tuned like any other source file.
//
//   vorro-ui-sprites [output folder]      (default: assets/resources/UI/Sprites)
//
// Sizes are the canvas units the play scene gives each element (750 x 1334 design), drawn at two
// pixels per unit so they stay sharp on large phones and tablets.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiPainter.h"

using namespace ui_sprites;

namespace {

constexpr float kScale = 2.0f;
constexpr float kInk = 5.0f;  // outline width in canvas units

const Rgba Ink = Hex(0x5A3E2B);
const Rgba Cream = Hex(0xFFF8EC);
const Rgba Paper = Hex(0xF3E6CF);
const Rgba White = Hex(0xFFFFFF);

struct Tone {
    Rgba face, shade;
};
const Tone Orange{Hex(0xF39A2B), Hex(0xC8711C)};
const Tone Green{Hex(0x72C05A), Hex(0x4E9A3C)};
const Tone Blue{Hex(0x58A8DC), Hex(0x3A82B5)};
const Tone Red{Hex(0xEA6A55), Hex(0xBF4A39)};
const Tone Grey{Hex(0xBDB3A4), Hex(0x928878)};
const Tone Gold{Hex(0xF7C948), Hex(0xD49A1C)};

int gSeed = 1;

// A chunky button face: a darker lip below, the face on top, one wobbly ink outline round both.
void ButtonBase(Painter& p, const Sdf& shape, const Tone& tone, float lip = 7.0f) {
    Sdf body = Wobble(Union(shape, Move(shape, {0, -lip})), 1.2f, gSeed++);
    Sdf face = Wobble(shape, 1.2f, gSeed++);
    p.Fill(Offset(body, kInk * 0.5f), Ink);
    p.Fill(Offset(body, -kInk * 0.5f), tone.shade);
    p.Fill(Offset(face, -kInk * 0.5f), tone.face);
    // A soft highlight near the top edge, like a pencil sheen.
    p.Fill(Subtract(Offset(face, -kInk * 2.2f), Move(Offset(face, -kInk * 1.2f), {0, -9})), Rgba{1, 1, 1, 0.28f});
}

Sdf RoundButtonShape(Painter& p, float lip = 7.0f) {
    return Circle({0, lip * 0.5f}, p.halfW() - kInk - 1.0f - lip * 0.5f);
}

// A white icon with an ink edge, drawn over a button face.
void Icon(Painter& p, const Sdf& shape, Rgba color = White) { p.FillInked(Wobble(shape, 0.6f, gSeed++), color, Ink, 4.0f); }

using Draw = std::function<void(Painter&)>;

struct Sprite {
    std::string name;
    float width, height;
    Draw draw;
};

Sdf HomeShape(float s) {
    Sdf roof = Polygon({{-30 * s, 2 * s}, {0, 30 * s}, {30 * s, 2 * s}});
    Sdf house = RoundBox({0, -12 * s}, 21 * s, 17 * s, 4 * s);
    Sdf door = RoundBox({0, -19 * s}, 7 * s, 10 * s, 3 * s);
    return Subtract(Union(roof, house), door);
}

Sdf ResetShape() {
    Sdf ring = Arc({0, 0}, 24, 6.5f, 40, 330);
    Sdf head = Polygon({{10, 28}, {34, 32}, {28, 8}});
    return Union(ring, head);
}

Sdf GearShape() {
    Sdf teeth = [](P p) { return 0.0f * p.x; };
    Sdf gear = Circle({0, 0}, 22);
    for (int i = 0; i < 8; ++i) {
        float a = i * 3.14159265f / 4;
        gear = Union(gear, Segment({std::cos(a) * 20, std::sin(a) * 20}, {std::cos(a) * 30, std::sin(a) * 30}, 6.5f));
    }
    (void)teeth;
    return Subtract(gear, Circle({0, 0}, 9));
}

Sdf SpeakerShape() {
    Sdf box = RoundBox({-20, 0}, 8, 10, 2.5f);
    Sdf cone = Polygon({{-16, 9}, {2, 24}, {2, -24}, {-16, -9}});
    return Union(box, cone);
}

Sdf WavesShape() {
    return Union(Arc({2, 0}, 13, 3.5f, -45, 45), Arc({2, 0}, 25, 3.5f, -45, 45));
}

Sdf PhoneShape() {
    return Subtract(RoundBox({0, 0}, 14, 24, 5), RoundBox({0, 2}, 8, 16, 1.5f));
}

Sdf BuzzShape() {
    Sdf l = Union(Segment({-24, 12}, {-24, -12}, 3), Segment({-33, 7}, {-33, -7}, 3));
    Sdf r = Union(Segment({24, 12}, {24, -12}, 3), Segment({33, 7}, {33, -7}, 3));
    return Union(l, r);
}

// Tracking: a target with cross hairs.
Sdf TargetShape() {
    Sdf rings = Union(Arc({0, 0}, 22, 4.0f, 0, 360), Circle({0, 0}, 6));
    Sdf hairs = Union(Union(Segment({-33, 0}, {-17, 0}, 3.5f), Segment({17, 0}, {33, 0}, 3.5f)),
                      Union(Segment({0, -33}, {0, -17}, 3.5f), Segment({0, 17}, {0, 33}, 3.5f)));
    return Union(rings, hairs);
}

// Hint: a light bulb with its screw base.
Sdf BulbShape() {
    Sdf glass = Union(Circle({0, 8}, 19), Polygon({{-12, -4}, {12, -4}, {8, -14}, {-8, -14}}));
    Sdf base = Union(RoundBox({0, -19}, 9, 3.2f, 1.5f), RoundBox({0, -26}, 7, 3, 1.5f));
    return Union(glass, base);
}

// Map: a sheet folded in three, with a pin.
Sdf MapShape() {
    Sdf sheet = Polygon({{-28, 18}, {-10, 24}, {10, 18}, {28, 24}, {28, -20}, {10, -26}, {-10, -20}, {-28, -26}});
    Sdf folds = Union(Segment({-10, 22}, {-10, -18}, 1.8f), Segment({10, 16}, {10, -24}, 1.8f));
    return Subtract(sheet, folds);
}

Sdf PinShape() { return Subtract(Union(Circle({0, 8}, 10), Polygon({{-8, 3}, {8, 3}, {0, -12}})), Circle({0, 8}, 4)); }

// Back: an arrow pointing left.
Sdf BackShape() {
    Sdf head = Polygon({{-28, 0}, {-4, 22}, {-4, -22}});
    return Union(head, RoundBox({10, 0}, 18, 7.5f, 3));
}

// A padlock for the locked stages.
Sdf LockShape() {
    Sdf body = RoundBox({0, -6}, 18, 14, 4);
    Sdf shackle = Arc({0, 8}, 11, 3.5f, 0, 180);
    Sdf legs = Union(Segment({-11, 8}, {-11, 2}, 3.5f), Segment({11, 8}, {11, 2}, 3.5f));
    return Subtract(Union(body, Union(shackle, legs)), Circle({0, -5}, 3.5f));
}

Sdf StarShape(float r) {
    std::vector<P> points;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        float k = i % 2 == 0 ? r : r * 0.45f;
        points.push_back({std::cos(a) * k, std::sin(a) * k});
    }
    return Polygon(points);
}

Sdf SlashShape() { return Segment({-30, 28}, {30, -28}, 5.0f); }

Sdf CrossShape(float s) {
    return Union(Segment({-s, s}, {s, -s}, 7), Segment({-s, -s}, {s, s}, 7));
}

void Coin(Painter& p, P c, float r) {
    p.FillInked(Wobble(Circle(c, r), 0.5f, gSeed++), Gold.shade, Ink, 4.0f);
    p.Fill(Circle({c.x, c.y + r * 0.08f}, r * 0.84f), Gold.face);
    p.Stroke(Circle({c.x, c.y + r * 0.08f}, r * 0.62f), 2.5f, Gold.shade);
    p.Fill(RoundBox({c.x, c.y + r * 0.08f}, r * 0.11f, r * 0.34f, r * 0.1f), Gold.shade);
}

// A cream plate with a wobbly ink edge and a faint paper shadow, for cards and tags.
void Plate(Painter& p, float radius, Rgba face = Cream) {
    Sdf shape = RoundBox({0, 3}, p.halfW() - kInk - 2, p.halfH() - kInk - 5, radius);
    p.Fill(Move(Offset(shape, 1), {0, -5}), Rgba{0.35f, 0.24f, 0.17f, 0.35f});
    p.FillInked(Wobble(shape, 1.5f, gSeed++), face, Ink, kInk);
}

std::vector<Sprite> Sprites() {
    std::vector<Sprite> out;
    auto round = [&](std::string name, Tone tone, std::function<void(Painter&)> icon) {
        out.push_back({name, 112, 112, [tone, icon](Painter& p) {
                           ButtonBase(p, RoundButtonShape(p), tone);
                           icon(p);
                       }});
    };
    round("BtnHome", Orange, [](Painter& p) { Icon(p, Move(HomeShape(0.95f), {0, 5})); });
    round("BtnReset", Orange, [](Painter& p) { Icon(p, Move(ResetShape(), {0, 3})); });
    round("BtnSettings", Blue, [](Painter& p) { Icon(p, Move(GearShape(), {0, 4})); });
    round("BtnSoundOn", Green, [](Painter& p) { Icon(p, Move(Union(SpeakerShape(), WavesShape()), {2, 4})); });
    round("BtnSoundOff", Grey, [](Painter& p) {
        Icon(p, Move(SpeakerShape(), {6, 4}));
        Icon(p, Move(SlashShape(), {0, 4}), Red.face);
    });
    round("BtnVibeOn", Green, [](Painter& p) { Icon(p, Move(Union(PhoneShape(), BuzzShape()), {0, 4})); });
    round("BtnVibeOff", Grey, [](Painter& p) {
        Icon(p, Move(PhoneShape(), {0, 4}));
        Icon(p, Move(SlashShape(), {0, 4}), Red.face);
    });
    round("BtnTrackingOn", Green, [](Painter& p) { Icon(p, Move(TargetShape(), {0, 4})); });
    round("BtnTrackingOff", Grey, [](Painter& p) {
        Icon(p, Move(TargetShape(), {0, 4}));
        Icon(p, Move(SlashShape(), {0, 4}), Red.face);
    });
    round("BtnHint", Gold, [](Painter& p) { Icon(p, Move(BulbShape(), {0, 4})); });
    round("BtnMap", Green, [](Painter& p) {
        Icon(p, Move(MapShape(), {0, 2}));
        Icon(p, Move(PinShape(), {6, 14}), Red.face);
    });
    round("BtnBack", Orange, [](Painter& p) { Icon(p, Move(BackShape(), {-2, 4})); });
    // The stage map's tiles; the number is a label drawn over the face.
    auto tile = [&](std::string name, Tone tone, std::function<void(Painter&)> mark) {
        out.push_back({name, 140, 140, [tone, mark](Painter& p) {
                           ButtonBase(p, RoundBox({0, 3.5f}, p.halfW() - 10, p.halfH() - 14, 26), tone);
                           mark(p);
                       }});
    };
    tile("TileCleared", Green, [](Painter& p) { Icon(p, Move(StarShape(15), {42, 38}), Gold.face); });
    tile("TileNext", Gold, [](Painter& p) {
        // A bright ring round the face: the stage to play next.
        p.Stroke(RoundBox({0, 0}, p.halfW() - 4, p.halfH() - 4, 32), 4.0f, White);
    });
    tile("TileLocked", Grey, [](Painter& p) { Icon(p, Move(LockShape(), {0, -28}), Hex(0xE9E2D6)); });
    out.push_back({"BtnClose", 100, 100, [](Painter& p) {
                       ButtonBase(p, RoundButtonShape(p, 6), Red, 6);
                       Icon(p, Move(CrossShape(14), {0, 3}));
                   }});
    out.push_back({"BtnSkip", 300, 110, [](Painter& p) {
                       ButtonBase(p, RoundBox({0, 3.5f}, p.halfW() - 8, p.halfH() - 12, 40), Green);
                       // A video badge: the skip costs one rewarded ad.
                       Sdf badge = RoundBox({-100, 6}, 28, 22, 6);
                       Icon(p, badge, Hex(0xFFFFFF));
                       p.Fill(Polygon({{-109, 19}, {-109, -7}, {-87, 6}}), Green.shade);
                   }});
    auto pill = [&](std::string name, float w, float h, Tone tone) {
        out.push_back({name, w, h, [tone](Painter& p) {
                           ButtonBase(p, RoundBox({0, 3.5f}, p.halfW() - 8, p.halfH() - 12, p.halfH() - 12), tone);
                       }});
    };
    pill("PillGreen", 280, 104, Green);
    out.push_back({"PillCream", 540, 104, [](Painter& p) {
                       ButtonBase(p, RoundBox({0, 3.5f}, p.halfW() - 8, p.halfH() - 12, 30), Tone{Cream, Paper});
                   }});
    out.push_back({"Card", 640, 700, [](Painter& p) { Plate(p, 44); }});
    out.push_back({"CardSmall", 600, 480, [](Painter& p) { Plate(p, 40); }});
    out.push_back({"StageTag", 300, 84, [](Painter& p) { Plate(p, 34); }});
    // Plates that keep the title's texts readable over any stage background.
    out.push_back({"TextPlate", 600, 150, [](Painter& p) { Plate(p, 60); }});
    out.push_back({"HintPlate", 660, 104, [](Painter& p) { Plate(p, 44); }});
    out.push_back({"CoinTag", 230, 84, [](Painter& p) {
                       Plate(p, 34);
                       Coin(p, {-p.halfW() + 46, 3}, 26);
                   }});
    out.push_back({"ProgressFrame", 380, 36, [](Painter& p) {
                       Sdf shape = RoundBox({0, 0}, p.halfW() - 3, p.halfH() - 3, p.halfH() - 3);
                       p.FillInked(Wobble(shape, 0.5f, gSeed++), Paper, Ink, 4.0f);
                   }});
    out.push_back({"ProgressFill", 368, 24, [](Painter& p) {
                       Sdf shape = RoundBox({0, 0}, p.halfW(), p.halfH(), p.halfH());
                       p.Fill(shape, Orange.face);
                       p.Fill(RoundBox({0, 5}, p.halfW() - 8, 3, 3), Rgba{1, 1, 1, 0.45f});
                   }});
    out.push_back({"Ribbon", 660, 210, [](Painter& p) {
                       // Tails behind, then the band.
                       for (float side : {-1.0f, 1.0f}) {
                           Sdf tail = Polygon({{side * 230, 20}, {side * 322, 20}, {side * 290, -30}, {side * 322, -80},
                                               {side * 230, -80}});
                           p.FillInked(Wobble(tail, 1.0f, gSeed++), Red.shade, Ink, kInk);
                       }
                       Sdf band = RoundBox({0, 14}, 262, 82, 30);
                       p.FillInked(Wobble(band, 1.5f, gSeed++), Red.face, Ink, kInk);
                       p.Fill(RoundBox({0, 68}, 236, 6, 6), Rgba{1, 1, 1, 0.3f});
                   }});
    out.push_back({"Logo", 300, 120, [](Painter& p) {
                       // The title word's plate, with two numbered balls about to touch at its ends.
                       Plate(p, 40);
                       p.FillInked(Wobble(Circle({-128, -34}, 20), 0.5f, gSeed++), Hex(0xE8604C), Ink, 4);
                       p.FillInked(Wobble(Circle({128, -34}, 20), 0.5f, gSeed++), Hex(0x4FA3D9), Ink, 4);
                       for (float x : {-128.0f, 128.0f}) p.Fill(Circle({x - 6, -28}, 5), Rgba{1, 1, 1, 0.5f});
                   }});
    // One piece of the line the drawing hint draws behind the fingertip (tinted by the scene).
    out.push_back({"HintStroke", 46, 14, [](Painter& p) {
                       p.Fill(RoundBox({0, 0}, p.halfW() - 1, p.halfH() - 1, p.halfH() - 1), White);
                   }});
    out.push_back({"Finger", 120, 140, [](Painter& p) {
                       // A pointing hand: one raised finger, a rounded palm, a cuff.
                       Sdf finger = Segment({-12, 52}, {-12, 0}, 15);
                       Sdf palm = RoundBox({2, -22}, 34, 30, 18);
                       Sdf knuckles = Union(Circle({12, 4}, 12), Circle({30, 0}, 11));
                       Sdf hand = Union(Union(finger, palm), knuckles);
                       p.Fill(Move(hand, {4, -4}), Rgba{0.35f, 0.24f, 0.17f, 0.25f});
                       p.FillInked(Wobble(hand, 0.6f, gSeed++), Hex(0xFFFFFF), Ink, kInk);
                       p.FillInked(RoundBox({2, -58}, 30, 8, 4), Blue.face, Ink, 4);
                   }});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : std::string(VORRO_ASSET_DIR) + "/resources/UI/Sprites";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (const auto& sprite : Sprites()) {
        // Seeded by the name (FNV-1a), so every run and every machine draws the same art.
        uint32_t h = 2166136261u;
        for (char c : sprite.name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        gSeed = static_cast<int>(h & 0xFFFF);
        Painter painter(sprite.width, sprite.height, kScale);
        sprite.draw(painter);
        auto texture = painter.ToTexture();
        std::string path = (folder / (sprite.name + ".png")).string();
        if (!texture->SavePNG(path)) {
            std::fprintf(stderr, "vorro-ui-sprites: cannot write %s\n", path.c_str());
            ok = false;
            continue;
        }
        std::printf("%s: %dx%d\n", path.c_str(), texture->width(), texture->height());
    }
    return ok ? 0 : 1;
}
