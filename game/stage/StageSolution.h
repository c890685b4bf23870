#pragma once
// A stage layout's recorded solution (solutions/StageN.input.json in the asset folder, the file
// the replay tests clear the stage with) read as strokes: each the pointer positions of one press
// to its release, with the time each was reached. Positions are pixels (origin bottom left) of
// the screen the solution was recorded at; times are seconds from the first stroke's press, the
// recording's own pace within a stroke, with long waits between strokes shortened.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class ScriptedInput;
}

namespace App::Vorro {

class StageSolution {
public:
    struct Point {
        float time = 0.0f;
        engine::Vector2 position;
    };
    struct Stroke {
        std::vector<Point> points;
        float StartTime() const { return points.empty() ? 0.0f : points.front().time; }
        float EndTime() const { return points.empty() ? 0.0f : points.back().time; }
    };

    // Recorded runs step by a fixed 1/60 s.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // The longest wait kept between one stroke's release and the next press.
    static constexpr float kLongestPause = 0.6f;

    // The file of layout `stageFrameNo` under the running program's asset folder.
    static std::string PathFor(int stageFrameNo);
    static bool Exists(int stageFrameNo);
    // The solution of layout `stageFrameNo`; nothing, with one log line, when its file is missing,
    // unreadable or holds no stroke.
    static std::optional<StageSolution> Load(int stageFrameNo);
    // The strokes of a script: mouse presses of the left button and touches of one finger; a
    // press released where it began (a tap) draws nothing and is left out.
    static StageSolution FromScript(const engine::ScriptedInput& script, engine::Vector2 screen);

    // When the last stroke is released.
    float Duration() const { return strokes.empty() ? 0.0f : strokes.back().EndTime(); }

    engine::Vector2 screen{540, 960};
    std::vector<Stroke> strokes;
};

}  // namespace App::Vorro
