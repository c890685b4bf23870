/*
 * Turns calls on a component into voices of the audio system's mixer. The source holds only voice
 * ids: main_ for its clip and, in oneShots_, an id with a volume scale per shot. The mixer drops a
 * voice when it ends, so a held id may be stale; queries ask the mixer again, and changes to a
 * stale id have no effect. Settings are stored before they are passed on, so they hold without a
 * runtime too.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioMixer* AudioSource::Mixer() const {
    // Null without a current runtime; callers then skip the sound and report nothing playing.
    if (!Runtime::HasCurrent()) return nullptr;
    return &Runtime::Current().Module<AudioSystem>().mixer();
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource.") + operation + " on '" + (entik() ? entik()->name() : "?") +
                 "': can not play a disabled audio source");
    return false;
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (main_ != 0)
        if (auto* m = Mixer()) m->Stop(main_);
    // The id belonged to the old clip; the new one stays silent until Play().
    main_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (auto* m = Mixer(); m && main_ != 0) m->SetLoop(main_, loop);
}

void AudioSource::set_volume(float volume) {
    // A non-finite volume becomes full volume here, while the mixer would turn it into silence.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    auto* m = Mixer();
    if (!m) return;
    // Needs no check of main_: voice ids start at 1, so 0 matches nothing.
    m->SetVolume(main_, volume_);
    // The shot's own scale is applied again to the new volume: a shot fired at scale 0.5 goes to
    // 0.4 when the volume becomes 0.8.
    for (auto& [id, scale] : oneShots_) m->SetVolume(id, volume_ * scale);
}

void AudioSource::set_pitch(float pitch) {
    if (!std::isfinite(pitch) || pitch < AudioMixer::kMinPitch || pitch > AudioMixer::kMaxPitch) {
        float held = std::isfinite(pitch) ? std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.0f;
        Log::Warning("AudioSource on '" + (entik() ? entik()->name() : std::string("?")) + "': pitch " +
                     std::to_string(pitch) + " is out of range; using " + std::to_string(held));
        pitch = held;
    }
    pitch_ = pitch;
    auto* m = Mixer();
    if (!m) return;
    m->SetPitch(main_, pitch_);
    for (auto& shot : oneShots_) m->SetPitch(shot.first, pitch_);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    auto* m = Mixer();
    if (!m) return;
    if (main_ != 0) m->Stop(main_);
    main_ = 0;
    if (!clip_) {
        Log::Warning("AudioSource.Play on '" + entik()->name() + "': no clip to play");
        return;
    }
    main_ = m->Start(clip_, VoiceSettings{volume_, pitch_, loop_});
}

void AudioSource::Stop() {
    auto* m = Mixer();
    if (!m) return;
    if (main_ != 0) m->Stop(main_);
    main_ = 0;
    for (auto& [id, scale] : oneShots_) m->Stop(id);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource.PlayOneShot on '" + (entik() ? entik()->name() : std::string("?")) +
                     "' was called with no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    auto* m = Mixer();
    if (!m) return;
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    // Forget the shots that have ended, so a source that fires all game long stays small.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [m](const auto& shot) { return !m->IsPlaying(shot.first); }),
                    oneShots_.end());
    // Loop is off whatever loop_ says, so the shot ends by itself. An empty clip gives id 0 and is
    // not recorded.
    VoiceId id = m->Start(std::move(clip), VoiceSettings{volume_ * scale, pitch_, false});
    if (id != 0) oneShots_.emplace_back(id, scale);
}

bool AudioSource::isPlaying() const {
    auto* m = Mixer();
    if (!m) return false;
    if (m->IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [m](const auto& shot) { return m->IsPlaying(shot.first); });
}

float AudioSource::time() const {
    auto* m = Mixer();
    return m ? static_cast<float>(m->Position(main_)) : 0.0f;
}

int AudioSource::playingOneShotCount() const {
    auto* m = Mixer();
    if (!m) return 0;
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [m](const auto& shot) { return m->IsPlaying(shot.first); }));
}

void AudioSource::Reflect(Reflector& r) {
    r("clip", clip_);
    r("loop", loop_);
    r("volume", volume_);
    r("pitch", pitch_);
    r("playOnAwake", playOnAwake_);
}

void AudioSource::Awake() {
    // Values read from a scene file get the same checks as values set in code.
    set_volume(volume_);
    set_pitch(pitch_);
}

void AudioSource::OnEnable() {
    // The clip check keeps a source without a clip from logging Play()'s warning at each enable.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Without a runtime or its audio system there is no voice to stop, and Stop() would go through
    // Module<AudioSystem>().
    if (!Runtime::HasCurrent() || !Runtime::Current().FindModule<AudioSystem>()) return;
    Stop();
}

}  // namespace engine
