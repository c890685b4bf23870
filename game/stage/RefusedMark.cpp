#include "game/stage/RefusedMark.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace App::Vorro {

void RefusedMark::Start() {
    // Every bar of the mark shares one colour: read it once, then fade from it.
    if (auto renderers = GetComponentsInChildren<engine::MeshRenderer>(); !renderers.empty())
        if (auto m = renderers.front()->sharedMaterial()) _mBaseAlpha = m->color().a;
    Apply();
}

void RefusedMark::Update() {
    _mElapsed += engine::Time::deltaTime();
    if (_mElapsed >= _Duration) {
        engine::Object::Destroy(entik());
        return;
    }
    Apply();
}

float RefusedMark::Opacity() const {
    if (_Duration <= 0.0f) return 0.0f;
    return std::clamp(1.0f - _mElapsed / _Duration, 0.0f, 1.0f);
}

void RefusedMark::Apply() {
    float opacity = Opacity();
    for (auto* renderer : GetComponentsInChildren<engine::MeshRenderer>()) {
        auto m = renderer->material();
        if (!m) continue;
        engine::Color c = m->color();
        c.a = _mBaseAlpha * opacity;
        m->set_color(c);
    }
    // A quick pop from a little larger, so the eye finds it before it fades.
    float pop = 1.0f + 0.35f * std::max(0.0f, 1.0f - _mElapsed / (0.4f * std::max(_Duration, 1e-3f)));
    transform()->set_localScale(engine::Vector3::one() * pop);
}

}  // namespace App::Vorro
