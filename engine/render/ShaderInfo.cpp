/*
 * Derives draw settings from words in a shader's name, then lets the material override them.
 */
#include "engine/render/ShaderInfo.h"

#include "engine/render/Material.h"

namespace engine {
namespace {
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

ShaderInfo ShaderInfo::ForName(const std::string& name) {
    ShaderInfo info;
    bool particles = Has(name, "Particles");
    bool ui = name.rfind("UI/", 0) == 0 || name.rfind("Sprites/", 0) == 0;
    info.lit = !(Has(name, "Unlit") || particles || ui || name.rfind("Hidden/", 0) == 0);
    // The first match wins: "Particles/Additive" adds, although particles alone would blend by
    // alpha.
    if (Has(name, "Additive")) info.blend = BlendMode::Additive;
    else if (Has(name, "Multiply")) info.blend = BlendMode::Multiply;
    else if (Has(name, "Transparent") || Has(name, "Alpha") || Has(name, "Fade") || particles || ui)
        info.blend = BlendMode::Alpha;
    if (particles || ui) info.cull = CullMode::Off;
    info.queue = info.blend == BlendMode::Opaque ? 2000 : 3000;
    return info;
}

ShaderInfo ShaderInfo::For(const Material& m) {
    ShaderInfo info = ForName(m.shaderName());
    if (m.HasProperty("_Cull")) {
        int c = m.GetInt("_Cull");
        info.cull = c == 0 ? CullMode::Off : (c == 1 ? CullMode::Front : CullMode::Back);
    }
    // A negative queue means the material sets none. This has to come before the test below, which
    // looks at the final queue.
    int queue = m.renderQueue();
    if (queue >= 0) info.queue = queue;
    // An opaque shader asked to draw see-through (a faded colour, a late queue) blends.
    if (info.blend == BlendMode::Opaque && (m.color().a < 0.999f || info.queue >= 2500)) {
        // "Standard" with alpha 0.5 and no queue of its own becomes Alpha at 3000; with queue 2500
        // it becomes Alpha but stays at 2500.
        info.blend = BlendMode::Alpha;
        if (queue < 0) info.queue = 3000;
    }
    return info;
}

}  // namespace engine
