#pragma once
// Repeats a haptic feedback at a fixed interval while playing and while vibration is on; the
// stage pulses a medium impact every 0.05 s this way while a line is drawn.
#include <functional>

#include "engine/core/Component.h"
#include "game/services/HapTicWithDuration.h"

namespace App::Core {

class HapTicWithInterval : public engine::Component {
    VORRO_COMPONENT_NS(HapTicWithInterval, "App.Core")
public:
    // A child named "HapTicWithInterval" under `parent` carrying the component.
    static HapTicWithInterval* Create(HapTicWithDuration::kType type, float interval, engine::Transform* parent,
                                      bool autoPlay);

    // Goes on; the time already elapsed counts towards the next pulse.
    void Resume() { _mIsPlay = true; }
    // Stops pulsing; the elapsed time is kept.
    void Pause() { _mIsPlay = false; }
    // Goes on from a fresh interval.
    void Restart();
    // Removes the scene object.
    void Dispose();

    bool isPlay() const { return _mIsPlay; }
    float elapsedTime() const { return _mElapsedTime; }

    void Reflect(engine::Reflector& r) override;
    void Update() override;

private:
    bool _mIsPlay = false;
    float _mElapsedTime = 0.0f;
    float _mInterval = 0.0f;
    std::function<void()> _mHapticCallback;
};

}  // namespace App::Core
