#pragma once
// Keeps game time from running ahead of the wall clock while a web request is out. Fixed-step
// runs (headless, tests) step frames as fast as the machine allows, and the game counts its
// request time-outs in game time: unpaced, a busy machine or a slow loopback answer could burn a
// 5 s time-out in a fraction of a real second. Paced, an answer gets at least the real seconds it
// gets in the window, and a server that never answers is still given up after the game's own
// time-out. Frames without a request out are not held back.
#include <chrono>

#include "engine/core/EngineModule.h"

namespace engine {

class WebAnswerPacer : public EngineModule {
public:
    int Order() const override { return -1000; }
    void OnFrameBegin() override;

private:
    bool pacing_ = false;
    std::chrono::steady_clock::time_point wallStart_;
    double gameStart_ = 0.0;
};

}  // namespace engine
