/*
 * Acts only when the list of holder keys turns from empty to filled and back: the first Hold saves
 * the time scale and stops the clock and the mixer, the last Release starts both again.
 */
#include "platform/system/ModalPause.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace vorro_platform {

ModalPause& ModalPause::Current() { return engine::Runtime::Current().Module<ModalPause>(); }

bool ModalPause::isHeld(const void* key) const {
    return std::find(holders_.begin(), holders_.end(), key) != holders_.end();
}

void ModalPause::Hold(const void* key) {
    if (isHeld(key)) return;
    holders_.push_back(key);
    // A second holder must not get here: it would save the 0 already set as the scale to restore.
    if (holders_.size() == 1) Apply(true);
}

void ModalPause::Release(const void* key) {
    auto it = std::find(holders_.begin(), holders_.end(), key);
    if (it == holders_.end()) return;
    holders_.erase(it);
    if (holders_.empty()) Apply(false);
}

void ModalPause::Apply(bool pause) {
    if (pause) {
        savedTimeScale_ = engine::Time::timeScale();
        engine::Time::set_timeScale(0.0f);
    } else if (engine::Time::timeScale() == 0.0f) {
        // A scale the game set while paused is its own choice and stays.
        engine::Time::set_timeScale(savedTimeScale_);
    }
    // The mixer resumes even where the game's own time scale was kept; without an audio module
    // this is skipped.
    if (auto* audio = engine::Runtime::Current().FindModule<engine::AudioSystem>()) audio->mixer().set_paused(pause);
}

}  // namespace vorro_platform
