#pragma once
// A scripted input file of the game (`vorro --input`): the screen it was made for and its mouse
// events, read as strokes so that the lab can move them in space and time.
#include <optional>
#include <string>
#include <vector>

namespace vorro_lab {

struct InputEvent {
    int frame = 0;
    std::string type;  // mouse_down, mouse_move, mouse_up
    float x = 0.0f, y = 0.0f;
};

// One finger: from its mouse_down to its mouse_up. Moves of a mouse with no button held (a
// recording keeps them) make a stroke of their own that draws nothing.
struct Stroke {
    std::vector<InputEvent> events;
    bool Draws() const { return !events.empty() && events.front().type == "mouse_down"; }
    int FirstFrame() const { return events.empty() ? 0 : events.front().frame; }
    int LastFrame() const { return events.empty() ? 0 : events.back().frame; }
};

class InputScript {
public:
    // The first frame a script drawn for the lab touches the stage (play starts at frame 33).
    static constexpr int kFirstFrame = 40;
    // Pixels a steady finger moves a frame at 540 x 960 (0.15 world units).
    static constexpr float kStrokeStep = 13.2f;

    static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);
    // A straight stroke from (x0, y0) to (x1, y1), screen pixels with the origin at the bottom left.
    static InputScript Straight(float x0, float y0, float x1, float y1, int width = 540, int height = 960);
    // A tap: down and up on the next frame.
    static InputScript Tap(float x, float y, int width = 540, int height = 960);

    bool Save(const std::string& path) const;
    std::string Text() const;

    const std::vector<Stroke>& strokes() const { return strokes_; }
    // The strokes that draw (or tap): what a player's finger does.
    int DrawnStrokes() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int LastFrame() const { return strokes_.empty() ? 0 : strokes_.back().LastFrame(); }

    // Stroke i moved by (dx, dy) pixels and dt frames. A stroke never starts before the frame
    // after the previous one ends, nor before frame 1: the finger cannot be in two places.
    InputScript Shifted(const std::vector<float>& dx, const std::vector<float>& dy, const std::vector<int>& dt) const;

private:
    int width_ = 540, height_ = 960;
    std::vector<Stroke> strokes_;
};

}  // namespace vorro_lab
