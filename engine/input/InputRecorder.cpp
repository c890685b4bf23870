/*
 * Passes a wrapped backend's events on while keeping a copy of each with its frame number, then
 * writes the copies as JSON. Poll fills the list, ToJson turns it into text and Save puts that
 * text in a file. The type names and fields must stay those that ScriptedInput's parser reads.
 */
#include "engine/input/InputRecorder.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
const char* TypeName(InputEventType type) {
    switch (type) {
        case InputEventType::MouseMove: return "mouse_move";
        case InputEventType::MouseDown: return "mouse_down";
        case InputEventType::MouseUp: return "mouse_up";
        case InputEventType::TouchDown: return "touch_down";
        case InputEventType::TouchMove: return "touch_move";
        case InputEventType::TouchUp: return "touch_up";
        case InputEventType::TouchCancel: return "touch_cancel";
    }
    return "";
}
}  // namespace

void InputRecorder::Poll(long long frame, std::vector<InputEvent>& out) {
    if (!source_) return;
    // `out` may already hold events; only those the source appends after this point are recorded.
    size_t first = out.size();
    source_->Poll(frame, out);
    for (size_t i = first; i < out.size(); ++i) {
        // A copy, so that the mapper changes the recording and not what the game receives.
        InputEvent kept = out[i];
        if (mapper_ && kept.type != InputEventType::TouchCancel) kept.position = mapper_(kept.position);
        entries_.push_back({frame, kept});
    }
}

std::string InputRecorder::ToJson(std::optional<Vector2> screen) const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    if (screen) doc["screen"] = {screen->x, screen->y};
    auto events = nlohmann::ordered_json::array();
    for (auto& [frame, e] : entries_) {
        nlohmann::ordered_json j;
        j["frame"] = frame;
        j["type"] = TypeName(e.type);
        if (e.type != InputEventType::TouchCancel) {
            j["x"] = e.position.x;
            j["y"] = e.position.y;
        }
        // Button and finger are written only for the types whose reader looks for them.
        if (e.type == InputEventType::MouseDown || e.type == InputEventType::MouseUp) j["button"] = e.button;
        if (!e.IsMouse()) j["finger"] = e.finger;
        events.push_back(std::move(j));
    }
    doc["events"] = std::move(events);
    return doc.dump(1);
}

bool InputRecorder::Save(const std::string& path, std::optional<Vector2> screen) const {
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (out) out << ToJson(screen) << '\n';
    // A failed open leaves the stream in a failed state here too, so both failures share one error
    // line.
    if (!out) {
        Log::Error("InputRecorder: cannot write the input script " + path);
        return false;
    }
    return true;
}

}  // namespace engine
