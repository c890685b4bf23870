#pragma once
// The sound card through SDL's audio queue: 48 kHz float stereo. Each frame the mix is topped
// up to a short lead over what the card is playing, from the main thread, so no audio thread
// ever touches the mixer and nothing needs a lock.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Null, with one warning line saying why, when SDL has no audio device to open.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate);
    ~SdlAudioDevice() override;

    const char* name() const override { return "sdl"; }
    void Pump(AudioMixer& mixer, float unscaledDelta) override;

private:
    SdlAudioDevice() = default;

    uint32_t device_ = 0;
    int leadFrames_ = 0;
    bool queueFailed_ = false;  // reported once, not every frame
    std::vector<float> scratch_;
};

}  // namespace engine
