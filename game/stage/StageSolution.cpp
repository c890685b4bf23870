/*
 * Turns a recorded input script into timed strokes. Load has ScriptedInput parse the layout's file
 * and hands the result to FromScript, which walks the entries once with at most one stroke open: a
 * press opens it, moves add points, a release closes it. Times come from frame numbers counted
 * from the first accepted press, less a running shift that shortens long waits. Load rejects a
 * script that yields no stroke, so a solution it returns has at least one.
 */
#include "game/stage/StageSolution.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace App::Vorro {

std::string StageSolution::PathFor(int stageFrameNo) {
    // The number is the only part that varies, so no outside text reaches the path.
    return (std::filesystem::path(engine::Application::assetsPath()) / "solutions" /
            ("Stage" + std::to_string(stageFrameNo) + ".input.json"))
        .string();
}

bool StageSolution::Exists(int stageFrameNo) {
    if (stageFrameNo < 1) return false;
    // With an error_code, is_regular_file answers false when the lookup fails instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFor(stageFrameNo), ec);
}

std::optional<StageSolution> StageSolution::Load(int stageFrameNo) {
    if (stageFrameNo < 1) return std::nullopt;
    std::string path = PathFor(stageFrameNo);
    auto script = engine::ScriptedInput::LoadFile(path);
    if (!script) {
        engine::Log::Error("StageSolution: " + script.error);
        return std::nullopt;
    }
    // A script without a screen size is read as 540 x 960, matching the default of `screen`.
    engine::Vector2 screen = script.input->screenSize().value_or(engine::Vector2{540, 960});
    StageSolution solution = FromScript(*script.input, screen);
    if (solution.strokes.empty()) {
        engine::Log::Error("StageSolution: " + path + " holds no stroke");
        return std::nullopt;
    }
    return solution;
}

StageSolution StageSolution::FromScript(const engine::ScriptedInput& script, engine::Vector2 screen) {
    using engine::InputEventType;
    StageSolution out;
    out.screen = screen;
    std::optional<Stroke> open;
    long long firstFrame = -1;
    float shift = 0.0f;        // seconds taken out of the waits between strokes so far
    float lastRelease = -1.0f;  // unshifted time of the last release
    auto timeOf = [&](long long frame) {
        if (firstFrame < 0) firstFrame = frame;
        return static_cast<float>(frame - firstFrame) * kFrameSeconds;
    };
    // Ends the open stroke at the unshifted time `t` and keeps it only if some point lies more
    // than 2 pixels from its first. A dropped tap still sets lastRelease, so the next wait is
    // measured from the tap.
    auto close = [&](engine::Vector2 at, float t) {
        open->points.push_back({t - shift, at});
        const auto& pts = open->points;
        bool moved = std::any_of(pts.begin(), pts.end(), [&](const Point& p) {
            return (p.position - pts.front().position).magnitude() > 2.0f;
        });
        if (moved) out.strokes.push_back(std::move(*open));
        open.reset();
        lastRelease = t;
    };
    for (const auto& entry : script.entries()) {
        const engine::InputEvent& e = entry.event;
        bool mouse = e.IsMouse();
        if ((mouse && e.button != 0) || (!mouse && e.finger != 0)) continue;
        switch (e.type) {
            case InputEventType::MouseDown:
            case InputEventType::TouchDown: {
                float t = timeOf(entry.frame);
                // With shift still 0, a release at 1.0 s and a press at 3.0 s add 3.0 - 1.0 - 0.6
                // = 1.4, so the press is stored at 1.6 s. Both times compared here are unshifted;
                // mixing in shifted ones would count earlier cuts twice.
                if (lastRelease >= 0.0f) shift += std::max(0.0f, t - lastRelease - kLongestPause);
                open = Stroke{};
                open->points.push_back({t - shift, e.position});
                break;
            }
            case InputEventType::MouseMove:
            case InputEventType::TouchMove:
                if (open) open->points.push_back({timeOf(entry.frame) - shift, e.position});
                break;
            case InputEventType::MouseUp:
            case InputEventType::TouchUp:
                if (open) close(e.position, timeOf(entry.frame));
                break;
            // A cancelled touch drops its points, and lastRelease keeps its earlier value.
            case InputEventType::TouchCancel: open.reset(); break;
        }
    }
    // A press never released still drew its line up to where it stopped.
    if (open && !open->points.empty()) close(open->points.back().position, open->points.back().time + shift);
    return out;
}

}  // namespace App::Vorro
