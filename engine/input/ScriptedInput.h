#pragma once
// Input from a script: pointer events stamped with the frame that sees them, so a run can be
// replayed exactly. Tests build scripts in code; `vorro --input FILE` reads one from a file.
//
// The file is JSON:
//
//   {
//     "screen": [540, 960],
//     "events": [
//       {"frame": 3,  "type": "mouse_down", "x": 270, "y": 480},
//       {"frame": 4,  "type": "mouse_move", "x": 280, "y": 470},
//       {"frame": 9,  "type": "mouse_up",   "x": 300, "y": 440, "button": 0},
//       {"frame": 20, "type": "touch_down", "finger": 0, "x": 100, "y": 200},
//       {"frame": 21, "type": "touch_move", "finger": 0, "x": 110, "y": 205},
//       {"frame": 22, "type": "touch_up",   "finger": 0, "x": 110, "y": 205},
//       {"frame": 30, "type": "touch_down", "finger": 1, "x": 50, "y": 60},
//       {"frame": 31, "type": "touch_cancel", "finger": 1}
//     ]
//   }
//
// - "frame": the frame that first sees the event, counted from 1 (the first frame the program
//   runs after loading its first scene). Events of one frame apply in file order; the file need
//   not be sorted.
// - "type": mouse_move, mouse_down, mouse_up, touch_down, touch_move, touch_up or touch_cancel.
// - "x", "y": pixels with the origin at the bottom left of the screen, at most kMaxPixels
//   either way; required except for touch_cancel.
// - "button": 0 left (the default), 1 right, 2 middle; mouse_down and mouse_up only.
// - "finger": the finger's id, 0 or more (default 0); touch events only.
// - "screen": optional, the screen size in pixels the positions were recorded for (each side
//   above 0 and at most kMaxPixels).
//
// A file that cannot be read or parsed, or that has no "events" list, is refused with a message.
// A bad event is skipped with one error line naming the file and the event ("events[3].x: ...");
// the rest of the script still plays.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/math/Vector2.h"

namespace engine {

class ScriptedInput;

// The outcome of reading a script: the backend, or why there is none.
struct ScriptedInputLoad {
    std::unique_ptr<ScriptedInput> input;
    std::string error;
    explicit operator bool() const { return input != nullptr; }
};

class ScriptedInput : public InputBackend {
public:
    struct Entry {
        long long frame;
        InputEvent event;
    };
    // Far beyond any screen, and small enough that fitting a position to another screen keeps
    // it a finite float.
    static constexpr double kMaxPixels = 1.0e6;

    static ScriptedInputLoad LoadFile(const std::string& path);
    // `source` names the text in messages.
    static ScriptedInputLoad Parse(const std::string& jsonText, const std::string& source = "input script");

    // Adding events in code; each returns the script for chaining.
    ScriptedInput& Add(long long frame, InputEvent event);
    ScriptedInput& MouseMove(long long frame, Vector2 position);
    ScriptedInput& MouseDown(long long frame, Vector2 position, int button = 0);
    ScriptedInput& MouseUp(long long frame, Vector2 position, int button = 0);
    ScriptedInput& TouchDown(long long frame, int finger, Vector2 position);
    ScriptedInput& TouchMove(long long frame, int finger, Vector2 position);
    ScriptedInput& TouchUp(long long frame, int finger, Vector2 position);
    ScriptedInput& TouchCancel(long long frame, int finger);

    // Gives every event stamped with `frame` or earlier that has not been given yet, each
    // position passed through the mapper when one is set.
    void Poll(long long frame, std::vector<InputEvent>& out) override;

    // Turns a position of the script (in its "screen" size) into one of the screen at the moment
    // the event is given out; the player sets one so a script replays at any screen size.
    using PositionMapper = std::function<Vector2(Vector2)>;
    void SetPositionMapper(PositionMapper mapper) { mapper_ = std::move(mapper); }

    const std::vector<Entry>& entries() const { return entries_; }
    std::optional<Vector2> screenSize() const { return screen_; }
    // The frame of the last event (0 for an empty script).
    long long lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }
    // Every event has been given out.
    bool finished() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;  // by frame, then in the order added
    size_t next_ = 0;
    std::optional<Vector2> screen_;
    PositionMapper mapper_;
};

}  // namespace engine
