#pragma once
// Plays clips from a scene object: one main clip (Play/Stop, optionally looping) and any number
// of overlapping one-shots (PlayOneShot). Volume and pitch apply at once to what is playing;
// pitch changes speed and key together (resampling). Disabling the source silences it.
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
    VORRO_COMPONENT(AudioSource)
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Stops the main clip if it was playing; one-shots carry on.
    void set_clip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    // 0..1.
    float volume() const { return volume_; }
    void set_volume(float volume);
    // 1 is the clip's own speed; held within AudioMixer's pitch range.
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }

    // Starts the clip from its beginning (restarting it if it plays).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `clip` once on top of whatever this source plays, at volume() * volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // The clip or any one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the main clip; 0 when it does not play.
    float time() const;
    int playingOneShotCount() const;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioMixer* Mixer() const;
    bool CanPlay(const char* operation) const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;

    VoiceId main_ = 0;
    std::vector<std::pair<VoiceId, float>> oneShots_;  // voice, volume scale
};

}  // namespace engine
