/*
 * Plays back a prepared list of pointer events, each stamped with the frame that should see it.
 * The list comes from JSON text through LoadFile and Parse, or from code through Add and its
 * shorthand methods. Poll hands out the entries that are due and moves next_ past them. A document
 * that cannot be used gives a null script and an error text, while a single bad event is logged
 * and left out.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct TypeName {
    const char* name;
    InputEventType type;
};
// Names are matched exactly, including case. The message for a missing type in ReadEvent lists
// them by hand, so a new entry needs adding there as well.
constexpr TypeName kTypes[] = {
    {"mouse_move", InputEventType::MouseMove}, {"mouse_down", InputEventType::MouseDown},
    {"mouse_up", InputEventType::MouseUp},     {"touch_down", InputEventType::TouchDown},
    {"touch_move", InputEventType::TouchMove}, {"touch_up", InputEventType::TouchUp},
    {"touch_cancel", InputEventType::TouchCancel},
};

// Reads one event; on a problem returns false with `problem` set to ".field: what is wrong".
bool ReadEvent(const nlohmann::json& j, long long& frame, InputEvent& e, std::string& problem) {
    // The checks run in order and stop at the first problem, so frame and e may be half filled
    // when the result is false. Each problem text starts with "." or ":" because Parse appends it
    // directly to "events[i]".
    if (!j.is_object()) {
        problem = ": expected an object";
        return false;
    }
    auto f = j.find("frame");
    // The type is tested before the value is read, since get throws on JSON of the wrong kind. A
    // number written as 3.0 is not an integer here and is refused.
    if (f == j.end() || !f->is_number_integer() || f->get<long long>() < 1) {
        problem = ".frame: expected a whole number from 1";
        return false;
    }
    frame = f->get<long long>();

    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        problem = ".type: expected one of mouse_move, mouse_down, mouse_up, touch_down, touch_move, touch_up, touch_cancel";
        return false;
    }
    std::string typeName = t->get<std::string>();
    auto known = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeName& k) { return typeName == k.name; });
    if (known == std::end(kTypes)) {
        problem = ".type: unknown event type \"" + typeName + "\"";
        return false;
    }
    e.type = known->type;

    // A cancel has no position, so x and y are neither required nor looked at.
    if (e.type != InputEventType::TouchCancel) {
        for (const char* axis : {"x", "y"}) {
            auto v = j.find(axis);
            if (v == j.end() || !v->is_number()) {
                problem = std::string(".") + axis + ": expected a number of pixels";
                return false;
            }
            // Tested as a double, before narrowing to float. The negated form would turn down a
            // NaN as well, and negative positions within the limit are accepted.
            if (!(std::abs(v->get<double>()) <= ScriptedInput::kMaxPixels)) {
                problem = std::string(".") + axis + ": " + v->dump() + " pixels is beyond any screen (at most " +
                          std::to_string(static_cast<long long>(ScriptedInput::kMaxPixels)) + " either way)";
                return false;
            }
            (axis[0] == 'x' ? e.position.x : e.position.y) = v->get<float>();
        }
    }
    if (e.type == InputEventType::MouseDown || e.type == InputEventType::MouseUp) {
        auto b = j.find("button");
        // An absent button keeps the default 0, the left one. A button given on a mouse_move is
        // ignored.
        if (b != j.end()) {
            if (!b->is_number_integer() || b->get<int>() < 0 || b->get<int>() > 2) {
                problem = ".button: expected 0 (left), 1 (right) or 2 (middle)";
                return false;
            }
            e.button = b->get<int>();
        }
    }
    if (!e.IsMouse()) {
        auto fi = j.find("finger");
        // An absent finger keeps the default 0, so a script with one finger need not name it.
        if (fi != j.end()) {
            if (!fi->is_number_integer() || fi->get<int>() < 0) {
                problem = ".finger: expected a whole number from 0";
                return false;
            }
            e.finger = fi->get<int>();
        }
    }
    return true;
}

}  // namespace

// The path also serves as the source name that starts each message from Parse.
ScriptedInputLoad ScriptedInput::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {nullptr, "cannot read the input script " + path};
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Problems with the document as a whole return early with no script. Problems with the screen size
// or with one event are only logged, and the rest still loads.
ScriptedInputLoad ScriptedInput::Parse(const std::string& jsonText, const std::string& source) {
    std::string error;
    auto parsed = JsonText::Parse(jsonText, error);
    if (!parsed) return {nullptr, source + ": not valid JSON (" + error + ")"};
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) return {nullptr, source + ": expected an object with an \"events\" list"};
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) return {nullptr, source + ": expected an \"events\" list"};

    auto script = std::make_unique<ScriptedInput>();
    // The screen size is optional. A malformed one leaves screen_ as it was and does not stop the
    // load.
    if (auto screen = doc.find("screen"); screen != doc.end()) {
        auto pixels = [](const nlohmann::json& v) {
            return v.is_number() && v.get<double>() > 0 && v.get<double>() <= kMaxPixels;
        };
        if (screen->is_array() && screen->size() == 2 && pixels((*screen)[0]) && pixels((*screen)[1]))
            script->screen_ = Vector2((*screen)[0].get<float>(), (*screen)[1].get<float>());
        else
            Log::Error(source + ": screen: expected [width, height] in pixels; ignored");
    }
    std::vector<Entry> entries;
    entries.reserve(events->size());
    for (size_t i = 0; i < events->size(); ++i) {
        // Declared inside the loop so that each event starts from the defaults; a button or finger
        // read for one event must not reach the next.
        long long frame = 0;
        InputEvent e;
        std::string problem;
        if (ReadEvent((*events)[i], frame, e, problem))
            entries.push_back(Entry{frame, e});
        else
            Log::Error(source + ": events[" + std::to_string(i) + "]" + problem + "; event skipped");
    }
    // One sort for the whole file: inserting each event in place costs a move of every later
    // event, which for a file written newest first grows with the square of its length.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    // Poll stops at the first entry of a later frame, so the order by frame matters. The sort
    // being stable, a press and release both stamped 5 stay in the order they were written.
    script->entries_ = std::move(entries);
    return {std::move(script), ""};
}

ScriptedInput& ScriptedInput::Add(long long frame, InputEvent event) {
    // Finds the place after entries of the same frame, so calls for one frame play in the order
    // they were made: adding 5 to frames 3, 5, 5, 9 puts it just before the 9.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), frame,
                               [](long long f, const Entry& e) { return f < e.frame; });
    if (static_cast<size_t>(at - entries_.begin()) < next_) {
        // Stamped for a frame already played: it goes out with the next poll, after those given.
        at = entries_.begin() + static_cast<std::ptrdiff_t>(next_);
    }
    // The place is never before next_, so entries already handed out keep their positions and
    // next_ stays right. It is an index, so it also survives the vector growing.
    entries_.insert(at, Entry{frame, event});
    return *this;
}

// These shorthands fill in an event and return the script, so calls can be chained. Values go in
// as given, without the range checks that ReadEvent makes.
ScriptedInput& ScriptedInput::MouseMove(long long frame, Vector2 position) {
    return Add(frame, InputEvent{InputEventType::MouseMove, position});
}
ScriptedInput& ScriptedInput::MouseDown(long long frame, Vector2 position, int button) {
    return Add(frame, InputEvent{InputEventType::MouseDown, position, button});
}
ScriptedInput& ScriptedInput::MouseUp(long long frame, Vector2 position, int button) {
    return Add(frame, InputEvent{InputEventType::MouseUp, position, button});
}
// The 0 fills the button field, which comes before finger in InputEvent and means nothing for
// touches.
ScriptedInput& ScriptedInput::TouchDown(long long frame, int finger, Vector2 position) {
    return Add(frame, InputEvent{InputEventType::TouchDown, position, 0, finger});
}
ScriptedInput& ScriptedInput::TouchMove(long long frame, int finger, Vector2 position) {
    return Add(frame, InputEvent{InputEventType::TouchMove, position, 0, finger});
}
ScriptedInput& ScriptedInput::TouchUp(long long frame, int finger, Vector2 position) {
    return Add(frame, InputEvent{InputEventType::TouchUp, position, 0, finger});
}
ScriptedInput& ScriptedInput::TouchCancel(long long frame, int finger) {
    return Add(frame, InputEvent{InputEventType::TouchCancel, {}, 0, finger});
}

// Entries from frames that were never polled are caught up: with frames 2, 4 and 7, polling 5
// gives the first two and leaves next_ at 2, and polling 7 gives the last. Each entry is handed
// out once, so frames must be polled in rising order.
void ScriptedInput::Poll(long long frame, std::vector<InputEvent>& out) {
    while (next_ < entries_.size() && entries_[next_].frame <= frame) {
        // A copy, so the mapper changes only what is handed out and entries_ keeps the positions
        // as written.
        InputEvent e = entries_[next_++].event;
        if (mapper_ && e.type != InputEventType::TouchCancel) e.position = mapper_(e.position);
        out.push_back(e);
    }
}

}  // namespace engine
