#pragma once
// What a stage layout is made of, read from its prefab: balls, traps and the kinds of moving part.
#include <string>
#include <vector>

namespace vorro_lab {

struct StageSurvey {
    bool found = false;
    int balls = 0, bombs = 0, needles = 0;
    int spinners = 0, poseParts = 0, forceMovers = 0;
    std::vector<std::string> paths;  // one per path mover: its loop mode and point count, e.g. "Loop/4"

    static StageSurvey Of(const std::string& assets, int layout);

    bool HasMovingParts() const { return spinners + poseParts + forceMovers + static_cast<int>(paths.size()) > 0; }
    // The mechanics in a few words, e.g. "3 balls, needle, spinner, path Reverse/2".
    std::string Mechanics() const;
};

}  // namespace vorro_lab
