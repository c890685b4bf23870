/*
 * Builds clips that hold whole frames of finite samples, in one or two channels at a positive
 * rate. WAV loading ends in the same construction, so decoded files get the same checks.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->set_name(name);
    if ((channels != 1 && channels != 2) || frequency <= 0) {
        Log::Error("AudioClip.Create '" + name + "': " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz cannot be played; the clip is silent");
        // The clip keeps its defaults, no samples in 1 channel at 48000 Hz, so samples() and
        // length() divide by non-zero values and give 0.
        return clip;
    }
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));  // whole frames only
    // A NaN would pass through the mixer's sum into the output, where the clamp does not remove
    // it.
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0.0f;
    clip->data_ = std::move(samples);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    WavData wav;
    std::string error;
    if (!ReadWavFile(path, wav, error)) {
        Log::Error(path + ": " + error);
        return nullptr;
    }
    return Create(path, std::move(wav.samples), wav.channels, wav.sampleRate);
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : data_) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine
