#pragma once
// Runs the game: sets up the runtime from the options, loads the first scene and drives frames
// until the window closes, the game quits or the frame budget is spent.
#include <chrono>
#include <memory>
#include <string>

#include "app/PlayerOptions.h"
#include "engine/math/Vector2.h"

namespace engine {
class InputRecorder;
class Runtime;
class SdlInputBackend;
class WindowRenderBackend;
}  // namespace engine

namespace vorro_app {

// The scene the program starts with when --scene is not given.
std::string DefaultFirstScene();

class Player {
public:
    explicit Player(PlayerOptions options);
    ~Player();
    // The process exit code: 0 when the run ended normally. In a browser it returns once the
    // first scene is loaded and the page's frame loop drives the rest.
    int Run();

    // Run in parts, for a frame loop that someone else drives: Start returns kRunning or the
    // exit code of a start that failed; Step runs one frame and is false once the run is over
    // (window closed, game quit, frames spent); Finish writes what the run keeps (recording,
    // the trace's last line) and returns the exit code.
    static constexpr int kRunning = -1;
    int Start();
    bool Step();
    int Finish();

private:
    PlayerOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::WindowRenderBackend* window_ = nullptr;
    engine::SdlInputBackend* windowInput_ = nullptr;
    engine::InputRecorder* recorder_ = nullptr;
    engine::Vector2 recordScreen_{};
    int frames_ = -1;
    int stepped_ = 0;
    std::string first_;
    bool stageOnLoad_ = false;
    std::chrono::steady_clock::time_point last_;
};

#if defined(__EMSCRIPTEN__)
// The browser's frame loop steps the player (app/web/BrowserFrameLoop.cpp).
void RunInBrowser(Player& player);
#endif

}  // namespace vorro_app
