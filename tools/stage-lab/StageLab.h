#pragma once
// The stage lab's measures of stage layouts, from plays of the real game: the recorded solution
// at three screen sizes, its robustness to a shaky hand, how often chance clears the stage, what
// happens when the player does nothing, whether the moving parts matter, and contact sheets.
#include <string>
#include <vector>

#include "tools/stage-lab/LabRunner.h"
#include "tools/stage-lab/StageSurvey.h"

namespace vorro_lab {

struct LabOptions {
    std::vector<int> stages;     // layout numbers
    bool fast = false;           // only the quick facts: solution, doing nothing, far tap
    int openSamples = 60;        // random straight strokes per stage
    int robustSamples = 16;      // shifted replays per stage (a one-stroke solution uses the 8 corners)
    float shiftPixels = 10.0f;   // at 540 x 960
    int shiftFrames = 6;
    unsigned seed = 1;
    std::string sheetDir;        // set: one contact sheet per stage here
};

struct StageReport {
    int stage = 0;
    StageSurvey survey;
    bool hasSolution = false;
    int strokes = 0;
    Outcome solution, solutionLarge, solutionTablet;
    Outcome nothing;                // the balls let go with no line (a far tap releases them)
    int robustClears = 0, robustTotal = 0;
    int openClears = 0, openTotal = 0;
    bool frozenChecked = false;
    Outcome frozen;                 // the solution with every moving part stopped
    std::string sheet;              // the contact sheet written, or why not

    // The facts every shipped stage must have: the solution clears everywhere without a miss,
    // doing nothing loses, and the far tap never clears.
    bool SolutionClears() const;
    bool NothingLoses() const { return nothing.Lost(); }
    bool FrozenFails() const { return !frozenChecked || !frozen.Cleared(); }
};

class StageLab {
public:
    // Top right of a 540 x 960 screen: far from everything on every layout.
    static constexpr float kFarTapX = 520.0f, kFarTapY = 940.0f;
    static constexpr int kSolutionFrames = 900;
    static constexpr int kTapFrames = 660;

    StageLab(const LabRunner& runner, LabOptions options) : runner_(runner), options_(std::move(options)) {}

    std::vector<StageReport> Measure() const;
    // A Markdown table, one row per stage.
    static std::string Table(const std::vector<StageReport>& reports, bool fast);

    // The shifted replays of a solution the robustness counts (seeded: the same every run).
    std::vector<InputScript> ShiftedReplays(const InputScript& solution, int stage) const;
    // Seeded random straight strokes anywhere on a 540 x 960 screen.
    std::vector<InputScript> RandomStrokes(int stage) const;

private:
    void WriteSheet(StageReport& report, const InputScript& solution) const;

    const LabRunner& runner_;
    LabOptions options_;
};

}  // namespace vorro_lab
