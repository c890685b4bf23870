#pragma once
// What a card the system puts over the app (a fullscreen ad, the review prompt) does to the game
// beneath it: the game's clock and its sound stop while any such card is up, and go on as they
// were when the last one has closed. Each stand-in holds the pause under its own key, so one
// card closing never restarts a game that another card still covers. One per runtime: Current().
#include <vector>

#include "engine/core/EngineModule.h"

namespace vorro_platform {

class ModalPause : public engine::EngineModule {
public:
    static ModalPause& Current();

    // A second Hold under the same key, or a Release of a key not held, changes nothing.
    void Hold(const void* key);
    void Release(const void* key);
    bool isHeld(const void* key) const;
    bool isPaused() const { return !holders_.empty(); }

private:
    void Apply(bool pause);

    std::vector<const void*> holders_;
    float savedTimeScale_ = 1.0f;
};

}  // namespace vorro_platform
