/*
 * Plays a recorded solution back as dots that grow along its strokes, driven by a single clock.
 * Play stores the solution and zeroes the clock, Update advances it, and once the total time is
 * over Stop drops the solution; an empty solution is what marks the ghost as idle. Populate asks
 * Dots for what is drawn at the current pass time and turns each dot into a small disc. Recorded
 * points are fitted to the screen on each call, so no fitted position is kept that a resize could
 * make stale.
 */
#include "game/ui/UIHintGhost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/InputScreenMapping.h"

namespace App::Core {

void UIHintGhost::Reflect(engine::Reflector& r) {
    engine::Graphic::Reflect(r);
    r("Passes", Passes);
    r("PauseSeconds", PauseSeconds);
    r("FadeSeconds", FadeSeconds);
    r("DotSpacing", DotSpacing);
    r("DotRadius", DotRadius);
    r("HeadRadius", HeadRadius);
}

void UIHintGhost::Awake() {
    engine::Graphic::Awake();
    // A touch through the ghost reaches the stage: the player draws while it plays.
    raycastTarget_ = false;
}

// Disabling the ghost ends the hint: enabling it again shows nothing until the next Play.
void UIHintGhost::OnDisable() { Stop(); }

void UIHintGhost::Play(App::Vorro::StageSolution solution) {
    _mSolution = std::move(solution);
    _mTime = 0.0f;
}

void UIHintGhost::Stop() {
    _mSolution.reset();
    _mTime = 0.0f;
}

void UIHintGhost::Update() {
    if (!_mSolution) return;
    _mTime += engine::Time::deltaTime();
    if (_mTime >= TotalSeconds()) Stop();
}

float UIHintGhost::PassSeconds() const { return _mSolution ? _mSolution->Duration() : 0.0f; }

// Each pass is followed by a pause, the last one too, and the fade comes after. Two passes of 3 s
// with a 0.7 s pause and a 0.6 s fade give 6 + 1.4 + 0.6 = 8 s.
float UIHintGhost::TotalSeconds() const {
    int passes = std::max(Passes, 1);
    return passes * PassSeconds() + passes * PauseSeconds + FadeSeconds;
}

int UIHintGhost::CurrentPass() const {
    int passes = std::max(Passes, 1);
    float period = PassSeconds() + PauseSeconds;
    // A solution of no length with no pause would divide by zero below.
    if (period <= 0.0f) return passes - 1;
    // Held at the last pass because the clock runs on into the fade: with a period of 3.7 s, 7.5 s
    // gives 2, which is cut to 1, and PassTime is then 3.8 s.
    return std::min(static_cast<int>(_mTime / period), passes - 1);
}

float UIHintGhost::PassTime() const {
    float period = PassSeconds() + PauseSeconds;
    return _mTime - CurrentPass() * period;
}

float UIHintGhost::Opacity() const {
    if (!_mSolution) return 0.0f;
    float fadeFrom = TotalSeconds() - FadeSeconds;
    if (_mTime <= fadeFrom || FadeSeconds <= 0.0f) return 1.0f;
    // With a total of 8 s the fade starts at 7.4 s, so 7.7 s gives 0.5.
    return std::clamp(1.0f - (_mTime - fadeFrom) / FadeSeconds, 0.0f, 1.0f);
}

std::vector<std::vector<engine::Vector2>> UIHintGhost::FittedStrokes() const {
    std::vector<std::vector<engine::Vector2>> out;
    if (!_mSolution) return out;
    engine::Vector2 now = InputScreenMapping::CurrentScreen();
    const engine::Camera* camera = InputScreenMapping::StageCamera();
    for (const auto& stroke : _mSolution->strokes) {
        auto& fitted = out.emplace_back();
        for (const auto& p : stroke.points)
            fitted.push_back(InputScreenMapping::Map(p.position, _mSolution->screen, now, camera));
    }
    return out;
}

std::vector<UIHintGhost::Dot> UIHintGhost::Dots(float pixelsPerUnit) const {
    std::vector<Dot> dots;
    if (!_mSolution || pixelsPerUnit <= 0.0f) return dots;
    const float t = PassTime();
    // At least one pixel, because a zero step would keep the walk along the path from ever ending.
    const float spacing = std::max(DotSpacing * pixelsPerUnit, 1.0f);
    engine::Vector2 now = InputScreenMapping::CurrentScreen();
    const engine::Camera* camera = InputScreenMapping::StageCamera();
    auto fit = [&](engine::Vector2 p) { return InputScreenMapping::Map(p, _mSolution->screen, now, camera); };
    for (const auto& stroke : _mSolution->strokes) {
        if (stroke.points.empty() || t < stroke.StartTime()) continue;
        // The part drawn by time t: whole points, then the way to the next one.
        std::vector<engine::Vector2> path;
        bool growing = false;
        for (size_t i = 0; i < stroke.points.size(); ++i) {
            const auto& p = stroke.points[i];
            if (p.time <= t) {
                path.push_back(fit(p.position));
                continue;
            }
            // Needs i of at least 1, which holds as long as StartTime() is not before the first
            // point's time.
            const auto& prev = stroke.points[i - 1];
            float span = p.time - prev.time;
            // Share of the way to the next point: between points at 1.0 s and 1.2 s, t = 1.05
            // gives 0.25.
            float k = span > 0.0f ? (t - prev.time) / span : 1.0f;
            path.push_back(fit(prev.position + (p.position - prev.position) * k));
            growing = true;
            break;
        }
        // Dots every `spacing` pixels along the path, the first on its start.
        float carry = 0.0f;  // distance walked since the last dot
        dots.push_back({path.front(), DotRadius});
        for (size_t i = 1; i < path.size(); ++i) {
            engine::Vector2 a = path[i - 1], b = path[i];
            float length = (b - a).magnitude();
            float along = spacing - carry;
            while (along <= length) {
                dots.push_back({a + (b - a) * (along / length), DotRadius});
                along += spacing;
            }
            // The remainder moves on to the next segment so that spacing stays even round corners.
            // With spacing 20 and a length of 50, dots fall at 20 and 40, carry becomes 10, and
            // the next segment's first dot is 10 in.
            carry = length - (along - spacing);
        }
        if (growing) dots.push_back({path.back(), HeadRadius});
    }
    return dots;
}

std::vector<engine::Vector2> UIHintGhost::DrawnPoints() const {
    std::vector<engine::Vector2> out;
    auto* rect = rectTransform();
    if (!rect || !isActiveAndEnabled()) return out;
    for (const Dot& d : Dots(rect->localToScreen().UniformScale())) out.push_back(d.screen);
    return out;
}

void UIHintGhost::Populate(engine::UIMesh& mesh, float pixelsPerUnit) {
    mesh.Clear();
    auto* rect = rectTransform();
    if (!rect || !_mSolution) return;
    engine::Color c = color_;
    c.a *= Opacity();
    if (c.a <= 0.0f) return;
    constexpr int kSides = 12;
    for (const Dot& d : Dots(pixelsPerUnit)) {
        // Dots are placed in screen pixels but sized in canvas units, so only the centre is
        // converted.
        engine::Vector2 centre = rect->ScreenToLocal(d.screen);
        engine::UIVertex mid{centre, c, {0.5f, 0.5f}};
        for (int i = 0; i < kSides; ++i) {
            float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
            engine::UIVertex p0{centre + engine::Vector2{std::cos(a0), std::sin(a0)} * d.radius, c, {0.5f, 0.5f}};
            engine::UIVertex p1{centre + engine::Vector2{std::cos(a1), std::sin(a1)} * d.radius, c, {0.5f, 0.5f}};
            mesh.AddTriangle(mid, p0, p1, nullptr);
        }
    }
}

}  // namespace App::Core
