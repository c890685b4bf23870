#pragma once
// The game's background music, its one-shot sound effects, the pencil sound that runs while a
// line is drawn, a click for every button, and the sound on/off switch the settings button
// flips. A scene singleton kept across scene loads; sources and clips are set in the scene (the
// music clip belongs to the music source, the pencil loop to the drawing source).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subscription.h"
#include "game/core/Define.h"
#include "game/core/SingletonScenoid.h"

namespace ZoLib {

class SoundManager : public SingletonScenoid<SoundManager> {
    VORRO_COMPONENT_NS(SoundManager, "ZoLib")
public:
    using SingletonScenoid<SoundManager>::Setup;
    // Creates the switch with `initialValue`; until then sound counts as off.
    void Setup(bool initialValue);
    static bool GetEnable();
    static void SetEnable(bool flg);
    static void Toggle();
    // The switch, for the settings button; null before Setup.
    const engine::IReadOnlyReactiveProperty<bool>* ObservableEnable() const { return _mEnable.get(); }

    // Plays effect `index` (a kSe value) once on the effects source, over whatever plays.
    void PlaySe(int index);
    void PlaySe(App::Core::Define::kSe se) { PlaySe(static_cast<int>(se)); }
    // Sound off: stops the music. Sound on: starts it unless it already plays.
    void PlayBgm();
    void StopBgm();
    void SetBgmSpeed(float speed);
    // Raises (or lowers) the music's pitch by `addSpeed`, never above `maxSpeed`.
    void AddBgmSpeed(float addSpeed, float maxSpeed);

    // The pencil loop while a line is being drawn: started only with sound on (a running loop is
    // not restarted), stopped when the stroke pauses or ends and when sound is switched off.
    void PlayDrawSe();
    void StopDrawSe();
    bool IsDrawSePlaying() const;

    void Reflect(engine::Reflector& r) override;
    // Every button of every scene clicks through this manager while it lives.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::AudioSource> _mBgmSource;
    engine::Ref<engine::AudioSource> _mSeSource;
    engine::Ref<engine::AudioSource> _mDrawSource;
    std::vector<std::shared_ptr<engine::AudioClip>> _mClipSoundEffects;  // indexed by kSe
    std::unique_ptr<engine::ReactiveProperty<bool>> _mEnable;
    engine::Subscription _mClickSubscription;
    engine::Subscription _mEnableSubscription;
};

}  // namespace ZoLib
