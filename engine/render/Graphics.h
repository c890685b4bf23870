#pragma once
// Full-image passes for post effects. Blit scales `source` into `destination` through the
// material's pass: shaders named "...Blur..." blur by "_BlurSize" (in source pixels, four taps
// around each point), "...Grayscale..." drop the colour, every other shader (or none) copies,
// tinted by the material's "_Color". The current renderer's backend runs the pass (on the GPU
// for OpenGL, where the textures stay), so effects read the same whichever backend draws.
#include "engine/render/RenderTexture.h"

namespace engine {

class Material;

class Graphics {
public:
    static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr);
};

}  // namespace engine
