#pragma once
// What the software renderer makes of a shader name: lighting, blending, culling, queue.
// Names follow the usual families: "Standard"/"Lit..." are lit; "Unlit/...", "UI/...",
// "Sprites/..." and "Particles/..." are not; "...Additive..." adds, "...Transparent...",
// "...Alpha...", "...Fade...", particles and UI blend by alpha; the rest is opaque.
#include <string>

namespace engine {

class Material;

enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2, Multiply = 3 };
enum class CullMode { Off = 0, Front = 1, Back = 2 };

struct ShaderInfo {
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    int queue = 2000;

    static ShaderInfo ForName(const std::string& shaderName);
    // The shader's defaults with the material's own "_Cull", renderQueue and alpha applied.
    static ShaderInfo For(const Material& material);
};

}  // namespace engine
