#pragma once
// Sound data a source plays: interleaved float samples in -1..1, one or two channels, at the
// clip's own sample rate (the mixer resamples). Loaded from WAV files or made from samples.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    // A clip over `samples` (interleaved when `channels` is 2). Bad shapes (channels other than
    // 1 or 2, a rate of 0) give one error line and a silent clip, so callers always get a clip.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency);
    // Null, with one error line naming the file, when the file is missing or not a usable WAV.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    // The largest absolute sample (1.0 is full scale).
    float Peak() const;

    // Channel `channel` of frame `frame`; a mono clip reads the same on both channels.
    float Sample(int frame, int channel) const {
        return data_[static_cast<size_t>(frame) * channels_ + (channels_ == 2 ? channel : 0)];
    }

private:
    AudioClip() = default;

    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 48000;
};

}  // namespace engine
