/*
 * Keeps a light registered with the RenderSystem while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Reflect(Reflector& r) {
    r("color", color_);
    r("intensity", intensity_);
    r("ambient", ambient_);
}

void Light::OnEnable() { Runtime::Current().Module<RenderSystem>().Register(this); }

void Light::OnDisable() {
    // The module may already be gone here, and then there is nothing to unregister from.
    if (auto* rs = Runtime::Current().FindModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace engine
