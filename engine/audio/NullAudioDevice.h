#pragma once
// A device with no sound card behind it, for headless runs and CI: each frame it mixes exactly
// the frame's duration of audio and throws it away, so playback (and `isPlaying`) advances with
// game time, frame for frame the same on every run. It can keep what it mixed for inspection.
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    void Pump(AudioMixer& mixer, float unscaledDelta) override;

    // While on, every mixed frame is appended to captured() (interleaved stereo).
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    long long framesMixed() const { return framesMixed_; }

private:
    double pendingFrames_ = 0.0;  // fractions of a frame carried to the next pump
    long long framesMixed_ = 0;
    bool capture_ = false;
    std::vector<float> scratch_;
    std::vector<float> captured_;
};

}  // namespace engine
