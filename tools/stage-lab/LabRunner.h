#pragma once
// Plays a stage layout in the game program itself (`vorro --headless --scene VorroStage --stage N`)
// with a scripted input and reads what happened from its trace; many plays at once on a pool of
// worker threads, each play a process of its own in a folder of its own.
#include <functional>
#include <string>
#include <vector>

#include "tools/stage-lab/InputScript.h"

namespace vorro_lab {

struct Outcome {
    enum class Kind { Nothing, Clear, Death, Error };
    Kind kind = Kind::Nothing;
    int frame = -1;      // of the merge or the death
    std::string detail;  // the kind of death, or what went wrong

    bool Cleared() const { return kind == Kind::Clear; }
    bool Lost() const { return kind == Kind::Death; }
    std::string Describe() const;
};

struct Play {
    int stage = 0;
    InputScript script;
    int frames = 900;
    int width = 540, height = 960;
    std::string assets;         // empty: the runner's own asset folder
    std::string screenshotDir;  // set: the software renderer writes a PNG every screenshotEvery frames
    int screenshotEvery = 0;
};

class LabRunner {
public:
    LabRunner(std::string binary, std::string assets, int jobs);

    // The first merge or death decides: a death before any merge is a loss.
    Outcome Run(const Play& play) const;
    std::vector<Outcome> RunAll(const std::vector<Play>& plays) const;

    const std::string& assets() const { return assets_; }

private:
    std::string binary_, assets_;
    int jobs_;
};

}  // namespace vorro_lab
