#pragma once
// Where the mix goes. The audio system calls Pump once per game frame; a device pulls from the
// mixer as much as it needs, so playback advances only as the mix is consumed.
#include <string>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // `unscaledDelta`: the frame's real duration (sound never follows the time scale).
    virtual void Pump(AudioMixer& mixer, float unscaledDelta) = 0;
};

}  // namespace engine
