/*
 * Adds up frame time while playing and fires the stored gateway call once the interval is reached.
 * Create supplies the call, the interval and the play flag; Update does the timing.
 */
#include "game/services/HapTicWithInterval.h"

#include "engine/core/Entik.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "game/services/VibeHelper.h"

namespace App::Core {

HapTicWithInterval* HapTicWithInterval::Create(HapTicWithDuration::kType type, float interval,
                                               engine::Transform* parent, bool autoPlay) {
    auto* haptic = engine::Entik::Create("HapTicWithInterval", parent)->AddComponent<HapTicWithInterval>();
    // An unknown kind gives an empty function: the timer still runs and wraps, but nothing pulses.
    haptic->_mHapticCallback = HapTicWithDuration::FeedbackFor(type);
    haptic->_mInterval = interval;
    haptic->_mIsPlay = autoPlay;
    return haptic;
}

void HapTicWithInterval::Restart() {
    _mIsPlay = true;
    _mElapsedTime = 0.0f;
}

void HapTicWithInterval::Dispose() { engine::Object::Destroy(entik()); }

void HapTicWithInterval::Reflect(engine::Reflector& r) {
    r("_mIsPlay", _mIsPlay);
    r("_mInterval", _mInterval);
}

void HapTicWithInterval::Update() {
    // Vibration off freezes the timer as well, so switching it back on does not fire at once.
    if (!ZoLib::VibeHelper::GetEnable() || !_mIsPlay) return;
    _mElapsedTime += engine::Time::deltaTime();
    if (_mElapsedTime >= _mInterval) {
        if (_mHapticCallback) _mHapticCallback();
        // The overshoot is dropped: at 0.016 s a frame, a 0.05 s interval fires on the fourth
        // frame, at 0.064 s, then counts from 0.
        _mElapsedTime = 0.0f;
    }
}

}  // namespace App::Core
