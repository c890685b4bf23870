/*
 * Keeps a list of voices and adds them into an interleaved stereo buffer on demand. Start appends
 * a voice and hands out its id; the setters and Stop look it up by that id and do nothing once it
 * is gone. Mix clears the buffer, lets each voice add its part and advance, drops the finished
 * ones, then records the peak and limits the sum.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
VoiceSettings Sanitized(VoiceSettings s) {
    s.volume = std::isfinite(s.volume) ? std::max(0.0f, s.volume) : 0.0f;
    s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.0f;
    return s;
}
}  // namespace

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // An empty clip must not become a voice: MixVoice reads a frame before it compares the
    // position with the length.
    if (!clip || clip->samples() == 0) return 0;
    VoiceId id = nextId_++;
    voices_.push_back(Voice{id, std::move(clip), Sanitized(settings)});
    return id;
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

bool AudioMixer::IsPlaying(VoiceId id) const { return id != 0 && Find(id) != nullptr; }

void AudioMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->settings.volume = Sanitized({volume, 1.0f, false}).volume;
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->settings.pitch = Sanitized({1.0f, pitch, false}).pitch;
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->settings.loop = loop;
}

double AudioMixer::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position / v->clip->frequency() : 0.0;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    if (paused_) return;
    for (auto& v : voices_) MixVoice(v, out, frames);
    // Removal waits until the voices are mixed, since erasing inside the loop would invalidate its
    // iterators.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.finished; }),
                  voices_.end());
    for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i) {
        // Taken before the clamp, so a sum of 1.5 is recorded as 1.5 while the buffer gets 1.0.
        peak_ = std::max(peak_, std::fabs(out[i]));
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames) {
    static constexpr float kSilence[2] = {0.0f, 0.0f};
    const AudioClip& clip = *voice.clip;
    const float* data = clip.data().data();
    const int channels = clip.channels();
    const int length = clip.samples();
    // A 24000 Hz clip at pitch 1 into a 48000 Hz output steps 0.5, so every second output frame
    // falls halfway between two clip frames.
    const double step = static_cast<double>(voice.settings.pitch) * clip.frequency() / outputRate_;
    const float gain = voice.settings.volume;
    const bool loop = voice.settings.loop;
    double pos = voice.position;
    for (int f = 0; f < frames; ++f) {
        int i = static_cast<int>(pos);
        float t = static_cast<float>(pos - i);
        const float* a = data + static_cast<size_t>(i) * channels;
        // The frame after the last one is the first when looping (a seamless seam), else silence.
        const float* b = i + 1 < length ? a + channels : (loop ? data : kSilence);
        float left = a[0] + (b[0] - a[0]) * t;
        float right = channels == 2 ? a[1] + (b[1] - a[1]) * t : left;
        out[2 * f] += gain * left;
        out[2 * f + 1] += gain * right;
        pos += step;
        if (pos >= length) {
            if (!loop) {
                voice.finished = true;
                break;
            }
            // Keeps the overshoot instead of restarting at 0, so the loop stays in time: 100.5 in
            // a 100-frame clip goes on at 0.5. The remainder also covers a step longer than the
            // whole clip.
            pos = std::fmod(pos, static_cast<double>(length));
        }
    }
    voice.position = pos;
}

}  // namespace engine
