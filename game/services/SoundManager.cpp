/*
 * Plays music, one-shot effects and a looping drawing sound through three scene-assigned sources,
 * gated by one reactive on/off switch. Setup creates that switch; before it, starting calls stay
 * silent and SetEnable and Toggle do nothing. Switching off stops the drawing loop through a
 * subscription, while the music follows the switch only when PlayBgm is next called. Awake hooks
 * button clicks to PlaySe, and OnDestroy drops both subscriptions.
 */
#include "game/services/SoundManager.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"

namespace ZoLib {

void SoundManager::Setup(bool initialValue) {
    _mEnable = std::make_unique<engine::ReactiveProperty<bool>>(initialValue);
    // A loop would otherwise run on to the end of the stroke with the sound switched off.
    _mEnableSubscription = _mEnable->Subscribe([this](bool on) {
        if (!on) StopDrawSe();
    });
}

void SoundManager::Awake() {
    // An instance that is not the one I() returns leaves before subscribing, so a click is not
    // played twice.
    SingletonScenoid<SoundManager>::Awake();
    if (I() != this) return;
    // The click follows the button's own action, so a button that switches sound on clicks and
    // one that switches it off does not.
    if (!engine::Runtime::HasCurrent()) return;
    _mClickSubscription = engine::UISystem::Current().OnButtonClicked().Subscribe(
        [this](engine::Button*) { PlaySe(App::Core::Define::kSe::Click); });
}

void SoundManager::OnDestroy() {
    // Both callbacks capture this, so they must be disposed before the object goes.
    _mClickSubscription.Dispose();
    _mEnableSubscription.Dispose();
    StopDrawSe();
}

bool SoundManager::GetEnable() {
    SoundManager* self = I();
    return self && self->_mEnable && self->_mEnable->value();
}

void SoundManager::SetEnable(bool flg) {
    SoundManager* self = I();
    if (self && self->_mEnable) self->_mEnable->set_value(flg);
}

void SoundManager::Toggle() {
    SoundManager* self = I();
    if (self && self->_mEnable) self->_mEnable->set_value(!self->_mEnable->value());
}

void SoundManager::PlaySe(int index) {
    // With three clips, 0 to 2 play; -1 and 3 are ignored.
    if (!GetEnable() || index < 0 || index >= static_cast<int>(_mClipSoundEffects.size())) return;
    if (!_mSeSource) return;
    _mSeSource->PlayOneShot(_mClipSoundEffects[static_cast<size_t>(index)]);
}

void SoundManager::PlayBgm() {
    if (!_mBgmSource) return;
    if (!GetEnable()) {
        _mBgmSource->Stop();
        return;
    }
    if (!_mBgmSource->isPlaying()) _mBgmSource->Play();
}

void SoundManager::StopBgm() {
    if (_mBgmSource) _mBgmSource->Stop();
}

void SoundManager::SetBgmSpeed(float speed) {
    if (_mBgmSource) _mBgmSource->set_pitch(speed);
}

void SoundManager::AddBgmSpeed(float addSpeed, float maxSpeed) {
    // The cap applies to the sum: pitch 1.0 plus 0.25 with maxSpeed 1.2 gives 1.2. There is no
    // lower limit for a negative addSpeed.
    if (_mBgmSource) _mBgmSource->set_pitch(std::min(maxSpeed, _mBgmSource->pitch() + addSpeed));
}

void SoundManager::PlayDrawSe() {
    if (!GetEnable() || !_mDrawSource || _mDrawSource->isPlaying()) return;
    _mDrawSource->Play();
}

void SoundManager::StopDrawSe() {
    if (_mDrawSource) _mDrawSource->Stop();
}

bool SoundManager::IsDrawSePlaying() const { return _mDrawSource && _mDrawSource->isPlaying(); }

void SoundManager::Reflect(engine::Reflector& r) {
    r("_mBgmSource", _mBgmSource);
    r("_mSeSource", _mSeSource);
    r("_mDrawSource", _mDrawSource);
    r("_mClipSoundEffects", _mClipSoundEffects);
}

}  // namespace ZoLib
