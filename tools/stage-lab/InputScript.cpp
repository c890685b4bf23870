/*
 * Reads, makes, shifts and writes input scripts. Load splits a file's flat event list into
 * strokes, while Straight and Tap build a single stroke from coordinates. Shifted returns a moved
 * copy and leaves its source alone, and Text joins the strokes back into one event list, which
 * Save writes out.
 */
#include "tools/stage-lab/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vorro_lab {

using nlohmann::json;

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    json doc = json::parse(in, nullptr, false);
    // A file that is not JSON ends up here too: parsing without exceptions yields a value that is
    // not an object.
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) return fail("not an input script");
    InputScript script;
    if (doc.contains("screen") && doc["screen"].is_array() && doc["screen"].size() == 2) {
        script.width_ = doc["screen"][0].get<int>();
        script.height_ = doc["screen"][1].get<int>();
    }
    Stroke current;
    for (const auto& e : doc["events"]) {
        if (!e.is_object()) return fail("an event is not an object");
        InputEvent event{e.value("frame", 0), e.value("type", ""), e.value("x", 0.0f), e.value("y", 0.0f)};
        // Whatever has gathered since the last mouse_up, such as moves with no button held, is
        // closed as a stroke of its own, so that a drawn stroke begins exactly at its mouse_down.
        if (event.type == "mouse_down" && !current.events.empty()) {
            script.strokes_.push_back(std::move(current));
            current = {};
        }
        if (event.type.rfind("mouse_", 0) != 0) continue;  // touches and keys are not drawn strokes
        current.events.push_back(event);
        if (event.type == "mouse_up") {
            script.strokes_.push_back(std::move(current));
            current = {};
        }
    }
    // A recording may stop before the button is released or end in loose moves; those events are
    // kept as a last stroke.
    if (!current.events.empty()) script.strokes_.push_back(std::move(current));
    return script;
}

InputScript InputScript::Straight(float x0, float y0, float x1, float y1, int width, int height) {
    InputScript script;
    script.width_ = width;
    script.height_ = height;
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Rounded up so that no step is longer than kStrokeStep: 100 pixels give 8 steps, so events on
    // frames 40 to 48 and the mouse_up on 49. At least one step keeps the division below from
    // being 0 / 0 when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kStrokeStep)));
    Stroke stroke;
    int frame = kFirstFrame;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        stroke.events.push_back({frame++, i == 0 ? "mouse_down" : "mouse_move", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
    }
    stroke.events.push_back({frame, "mouse_up", x1, y1});
    script.strokes_.push_back(std::move(stroke));
    return script;
}

InputScript InputScript::Tap(float x, float y, int width, int height) {
    InputScript script;
    script.width_ = width;
    script.height_ = height;
    script.strokes_.push_back(Stroke{{{kFirstFrame, "mouse_down", x, y}, {kFirstFrame + 1, "mouse_up", x, y}}});
    return script;
}

InputScript InputScript::Shifted(const std::vector<float>& dx, const std::vector<float>& dy,
                                 const std::vector<int>& dt) const {
    // Works on a copy; strokes beyond the end of dx, dy or dt get no shift in that respect.
    InputScript out = *this;
    int earliest = 1;
    for (size_t i = 0; i < out.strokes_.size(); ++i) {
        Stroke& stroke = out.strokes_[i];
        int by = i < dt.size() ? dt[i] : 0;
        // Cuts the shift short where it would overlap: if the previous stroke now ends on frame 60
        // and this one starts on 62, a shift of -5 becomes -1 and the stroke starts on 61. The
        // whole stroke moves by the same amount, so its own timing is kept.
        if (stroke.FirstFrame() + by < earliest) by = earliest - stroke.FirstFrame();
        for (auto& e : stroke.events) {
            e.frame += by;
            if (i < dx.size()) e.x += dx[i];
            if (i < dy.size()) e.y += dy[i];
        }
        // Taken after the move, so the next stroke is held against where this one really ends.
        earliest = stroke.LastFrame() + 1;
    }
    return out;
}

std::string InputScript::Text() const {
    std::ostringstream out;
    out << "{\"screen\": [" << width_ << ", " << height_ << "], \"events\": [";
    bool first = true;
    for (const auto& stroke : strokes_)
        for (const auto& e : stroke.events) {
            // Positions are rounded to a tenth of a pixel, so a script saved and loaded again can
            // differ slightly from the one in memory.
            json line{{"frame", e.frame}, {"type", e.type}, {"x", std::round(e.x * 10.0f) / 10.0f},
                      {"y", std::round(e.y * 10.0f) / 10.0f}};
            out << (first ? "\n  " : ",\n  ") << line.dump();
            first = false;
        }
    out << "\n]}\n";
    return out.str();
}

int InputScript::DrawnStrokes() const {
    return static_cast<int>(std::count_if(strokes_.begin(), strokes_.end(), [](const Stroke& s) { return s.Draws(); }));
}

bool InputScript::Save(const std::string& path) const {
    std::ofstream out(path);
    out << Text();
    return static_cast<bool>(out);
}

}  // namespace vorro_lab
