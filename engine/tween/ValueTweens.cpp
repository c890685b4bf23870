/*
 * Turns getters and setters into playing tweens by building a value core and adding it to the
 * manager; the getter forms do this through StartValueTween.
 */
#include "engine/tween/ValueTweens.h"

namespace engine {

Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return detail::StartValueTween<float>(std::move(getter), std::move(setter), to, duration);
}

Tween DoVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
    return detail::StartValueTween<Vector3>(std::move(getter), std::move(setter), to, duration);
}

Tween DoColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return detail::StartValueTween<Color>(std::move(getter), std::move(setter), to, duration);
}

Tween DoValue(float from, float to, float duration, std::function<void(float)> onValue) {
    // No getter is needed: SetFrom below fixes the start value, so OnStart does not read one.
    auto core = std::make_shared<detail::ValueTweenCore<float>>(nullptr, std::move(onValue), to, duration);
    core->SetFrom(from);
    // The manager shares ownership, so the tween plays on even if the caller drops the returned
    // handle.
    TweenManager::Get().Add(core);
    return Tween(std::move(core));
}

}  // namespace engine
