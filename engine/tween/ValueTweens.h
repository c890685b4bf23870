#pragma once
// Tweens of any value through a getter and a setter, and of the colour and opacity of anything
// that has `color()` and `set_color(Color)` (materials, UI graphics, sprites):
//
//   DoFloat([m] { return m->GetFloat("_Threshold"); }, [m](float v) { m->SetFloat("_Threshold", v); }, 0.0f, d)
//   DoValue(0.0f, 1.0f, d, [this](float v) { _mCurrentBlurSize = _blurSize * v; })
//   DoFade(image, 0.5f, 1.0f)
//
// The getter and setter forms know nothing of their target's lifetime: link the tween to the
// object that owns the value (SetLink) so that it stops with it. The graphic forms link
// themselves: to the object when it is a scene object, to the asset when given a shared_ptr.
#include <concepts>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweenCore.h"

namespace engine {

template <class G>
concept HasColor = requires(G& g, const G& cg, Color c) {
    { cg.color() } -> std::convertible_to<Color>;
    g.set_color(c);
};

namespace detail {
template <class V>
Tween StartValueTween(std::function<V()> getter, std::function<void(V)> setter, V to, float duration) {
    auto core = std::make_shared<ValueTweenCore<V>>(std::move(getter), std::move(setter), to, duration);
    TweenManager::Get().Add(core);
    return Tween(std::move(core));
}
}  // namespace detail

Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween DoVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
Tween DoColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
// A value from `from` to `to`, handed to `onValue` on every step (it starts at `from`, whatever
// `onValue` did before).
Tween DoValue(float from, float to, float duration, std::function<void(float)> onValue);

template <HasColor G>
Tween DoColor(G* graphic, Color to, float duration) {
    if (!graphic) {
        Log::Error("DoColor: no target given; nothing tweened");
        return {};
    }
    if constexpr (std::is_base_of_v<Object, G>) {
        Ref<G> ref(graphic);
        return detail::StartValueTween<Color>(
                   [ref] { return ref ? static_cast<Color>(ref->color()) : Color{}; },
                   [ref](Color c) {
                       if (ref) ref->set_color(c);
                   },
                   to, duration)
            .SetLink(graphic);
    } else {
        // Not a scene object: the caller keeps it alive for the tween's duration.
        return detail::StartValueTween<Color>([graphic] { return static_cast<Color>(graphic->color()); },
                                              [graphic](Color c) { graphic->set_color(c); }, to, duration);
    }
}

template <HasColor G>
Tween DoColor(const std::shared_ptr<G>& graphic, Color to, float duration) {
    if (!graphic) {
        Log::Error("DoColor: no target given; nothing tweened");
        return {};
    }
    std::weak_ptr<G> weak = graphic;
    Tween t = detail::StartValueTween<Color>(
        [weak] {
            auto g = weak.lock();
            return g ? static_cast<Color>(g->color()) : Color{};
        },
        [weak](Color c) {
            if (auto g = weak.lock()) g->set_color(c);
        },
        to, duration);
    t.core()->LinkAsset(std::weak_ptr<const void>(graphic));
    return t;
}

// Tweens only the alpha; the colour channels keep whatever the graphic has at each step.
template <HasColor G>
Tween DoFade(G* graphic, float alpha, float duration) {
    if (!graphic) {
        Log::Error("DoFade: no target given; nothing tweened");
        return {};
    }
    if constexpr (std::is_base_of_v<Object, G>) {
        Ref<G> ref(graphic);
        return detail::StartValueTween<float>(
                   [ref] { return ref ? static_cast<Color>(ref->color()).a : 0.0f; },
                   [ref](float a) {
                       if (!ref) return;
                       Color c = ref->color();
                       c.a = a;
                       ref->set_color(c);
                   },
                   alpha, duration)
            .SetLink(graphic);
    } else {
        return detail::StartValueTween<float>([graphic] { return static_cast<Color>(graphic->color()).a; },
                                              [graphic](float a) {
                                                  Color c = graphic->color();
                                                  c.a = a;
                                                  graphic->set_color(c);
                                              },
                                              alpha, duration);
    }
}

template <HasColor G>
Tween DoFade(const std::shared_ptr<G>& graphic, float alpha, float duration) {
    if (!graphic) {
        Log::Error("DoFade: no target given; nothing tweened");
        return {};
    }
    std::weak_ptr<G> weak = graphic;
    Tween t = detail::StartValueTween<float>(
        [weak] {
            auto g = weak.lock();
            return g ? static_cast<Color>(g->color()).a : 0.0f;
        },
        [weak](float a) {
            auto g = weak.lock();
            if (!g) return;
            Color c = g->color();
            c.a = a;
            g->set_color(c);
        },
        alpha, duration);
    t.core()->LinkAsset(std::weak_ptr<const void>(graphic));
    return t;
}

}  // namespace engine
