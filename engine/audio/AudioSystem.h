#pragma once
// The runtime's audio: one mixer and the device it plays on. Reached as
// Runtime::Current().Module<AudioSystem>(); the device opens on first use.
//
// Device choice (OpenDevice): Sdl is the sound card; Null plays nothing but advances playback by
// each frame's real duration; Automatic takes the sound card unless VORRO_AUDIO=null or
// SDL_AUDIODRIVER=dummy asks for silence (headless runs, CI), and falls back to Null when SDL
// cannot open a device.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineModule.h"

namespace engine {

class NullAudioDevice;

enum class AudioDeviceKind { Automatic, Sdl, Null };

class AudioSystem : public EngineModule {
public:
    static constexpr int kSampleRate = 48000;

    AudioSystem();
    ~AudioSystem() override;

    // Replaces the device (whatever is playing carries on, on the new one).
    void OpenDevice(AudioDeviceKind kind = AudioDeviceKind::Automatic);
    AudioDevice& device();
    bool isNullDevice();
    // The null device when it is the one in use, else null.
    NullAudioDevice* nullDevice();

    AudioMixer& mixer() { return mixer_; }

    // Mixes `frames` stereo frames at once, outside the frame loop, and returns them
    // interleaved; playback advances exactly as if a device had played them.
    std::vector<float> Render(int frames);

    // Runs after destroys and scene changes, so what this frame started and stopped is heard.
    void OnFrameEnd() override;

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
