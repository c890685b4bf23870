/*
 * Owns the mixer and hands it to whichever device is open. OnFrameEnd pumps that device with the
 * frame's unscaled time, and device() opens one on demand, so callers need not open it first.
 * Render drives the same mixer directly, without a device.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <string>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
bool SilenceRequested() {
    const char* audio = std::getenv("VORRO_AUDIO");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return (audio && std::string(audio) == "null") || (driver && std::string(driver) == "dummy");
}
}  // namespace

AudioSystem::AudioSystem() : mixer_(kSampleRate) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::OpenDevice(AudioDeviceKind kind) {
    // Releasing the old device first lets an SDL one close before another opens; the mixer is a
    // separate member, so its playback state is kept.
    device_.reset();
    if (kind == AudioDeviceKind::Automatic) kind = SilenceRequested() ? AudioDeviceKind::Null : AudioDeviceKind::Sdl;
    if (kind == AudioDeviceKind::Sdl) device_ = SdlAudioDevice::Open(kSampleRate);
    // Reached both when Null was chosen and when SDL failed to open.
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioDevice& AudioSystem::device() {
    if (!device_) OpenDevice();
    return *device_;
}

bool AudioSystem::isNullDevice() { return nullDevice() != nullptr; }

NullAudioDevice* AudioSystem::nullDevice() { return dynamic_cast<NullAudioDevice*>(&device()); }

std::vector<float> AudioSystem::Render(int frames) {
    if (frames <= 0) return {};
    std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::kChannels);
    mixer_.Mix(out.data(), frames);
    return out;
}

void AudioSystem::OnFrameEnd() { device().Pump(mixer_, Runtime::Current().time().unscaledDeltaTime); }

}  // namespace engine
