#pragma once
// Sums the playing voices into the device's stereo stream. Each voice is one clip being played:
// volume, pitch (by resampling: the clip advances `pitch * clipRate / outputRate` frames per
// output frame, read with linear interpolation) and loop. A voice ends by itself when a
// non-looping clip runs out. Main thread only: the devices pull from it once per frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;  // 0 is "no voice"

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    // Pitch is held inside this range: at 0 a voice would never end, below it would run backwards.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 4.0f;

    explicit AudioMixer(int outputRate = 48000) : outputRate_(outputRate) {}

    int outputRate() const { return outputRate_; }

    // Starts `clip` from its beginning. An empty clip starts nothing and returns 0.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    // Seconds into the clip (at the clip's own rate); 0 for a voice that has ended.
    double Position(VoiceId id) const;
    size_t voiceCount() const { return voices_.size(); }

    // Overwrites `out` with `frames` interleaved stereo frames of the mix and advances every
    // voice by that much. The sum is limited to -1..1.
    void Mix(float* out, int frames);

    // While paused the mix is silence and every voice holds its place (the whole game's sound
    // stops, as when another app takes the screen); new voices wait too.
    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Largest absolute sample the mix has produced before limiting (above 1.0 means it clipped).
    float peak() const { return peak_; }
    void ResetPeak() { peak_ = 0.0f; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;  // in clip frames
        bool finished = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixVoice(Voice& voice, float* out, int frames);

    int outputRate_;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
    float peak_ = 0.0f;
    bool paused_ = false;
};

}  // namespace engine
