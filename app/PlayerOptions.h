#pragma once
// What the command line asks of one run of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorro_app {

struct PlayerOptions {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::string scene;           // first scene; empty: the game's first scene
    int frames = -1;             // stop after this many frames; headless default below
    int stage = 0;               // a stage scene played alone starts this layout (0: its own choice)
    std::optional<float> fixedDt;
    int screenshotEvery = 0;
    std::string screenshotDir = "screenshots";
    std::string dataDir;
    bool dev = false;
    std::string inputFile;
    std::string recordFile;      // --record: write the run's input as a script here at the end
    std::string traceFile;
    std::string assetsDir;
    uint64_t seed = 1;
    // "window", "window-software", "software" or "null"; empty: the window, or software when headless.
    std::string renderer;
    // A simulated screen cut-out: pixels the safe area leaves out at the top and the bottom.
    int cutoutTop = 0;
    int cutoutBottom = 0;
    // --link-query: the query of the link that "opened" the game (the opt-out link), as the
    // phone's native layer would report it.
    std::optional<std::string> linkQuery;
    // --ad-init-delay: real seconds the ad SDK takes to initialise; adInitNever: it never does.
    std::optional<float> adInitDelay;
    bool adInitNever = false;
    // --ads: how the ad SDK stand-in's loads and shows behave (a mode name, checked by main).
    std::string adsMode;
    // --ad-preview: kinds of test ad to put on screen one after another (placement checks).
    std::vector<std::string> adPreview;
    // --lang: "ja" or "en" instead of the system's language; empty: the system's.
    std::string language;

    static constexpr int kHeadlessDefaultFrames = 600;
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
};

}  // namespace vorro_app
