#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// How far ahead of the card the mix is kept: longer than a slow frame (a 60 Hz game can miss a
// frame or two without a gap), short enough that an effect still lands with its event.
constexpr double kLeadSeconds = 0.06;
constexpr int kBytesPerFrame = static_cast<int>(sizeof(float)) * AudioMixer::kChannels;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: SDL audio is unavailable (") + SDL_GetError() + "); using the null device");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queue mode: the main thread pushes the mix
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning(std::string("Audio: no audio device could be opened (") + SDL_GetError() +
                     "); using the null device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->device_ = id;
    device->leadFrames_ = static_cast<int>(kLeadSeconds * sampleRate);
    SDL_PauseAudioDevice(id, 0);
    Log::Info(std::string("Audio: playing on '") + SDL_GetCurrentAudioDriver() + "' at " + std::to_string(have.freq) +
              " Hz");
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Pump(AudioMixer& mixer, float) {
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / kBytesPerFrame;
    int frames = leadFrames_ - queued;
    if (frames <= 0) return;
    scratch_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
    mixer.Mix(scratch_.data(), frames);
    if (SDL_QueueAudio(device_, scratch_.data(), static_cast<Uint32>(frames * kBytesPerFrame)) != 0 && !queueFailed_) {
        queueFailed_ = true;
        Log::Warning(std::string("Audio: the mix could not be queued (") + SDL_GetError() + ")");
    }
}

}  // namespace engine
