/*
 * Turns frame time into whole audio frames and mixes them into a scratch buffer.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

void NullAudioDevice::Pump(AudioMixer& mixer, float unscaledDelta) {
    // Written negated so that NaN is refused too.
    if (!(unscaledDelta > 0.0f)) return;
    // At 48000 Hz a pump of 1/1024 s adds 46.875 frames: 46 are mixed now and 0.875 is carried.
    pendingFrames_ += static_cast<double>(unscaledDelta) * mixer.outputRate();
    int frames = static_cast<int>(std::floor(pendingFrames_ + 1e-6));
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    scratch_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
    mixer.Mix(scratch_.data(), frames);
    framesMixed_ += frames;
    if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
}

}  // namespace engine
