#pragma once
// The shapes a tween can follow from its start to its end value.
#include "engine/core/Reflector.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t in [0, 1]: 0 at 0 and 1 at 1 for every ease; back
// and elastic eases pass beyond [0, 1] in between.
float EvaluateEase(Ease ease, float t);

}  // namespace engine

template <> struct engine::EnumNames<engine::Ease> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
};
