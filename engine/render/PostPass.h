#pragma once
// One full-image pass of a post effect, as backends run it: each pixel of the destination is
// made from the source scaled to it, copied, blurred or turned grey, then tinted.
#include "engine/math/Color.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

struct PostPass {
    enum class Kind { Copy, Blur, Grayscale };
    Kind kind = Kind::Copy;
    // In source pixels: the four taps of the blur sit this far around each point (plus half a
    // source pixel, so even a zero blur smooths a down-scaled copy).
    float blurSize = 0;
    Color tint = Color::white();

    // The pass a material asks for: shaders named "...Blur..." blur by "_BlurSize",
    // "...Grayscale..." drop the colour, every other shader (or none) copies; all tint by
    // "_Color".
    static PostPass For(const Material* material);
    // The blur's taps from the point they surround, in source pixels.
    float tapOffset() const { return kind == Kind::Blur ? 0.5f + blurSize * 0.25f : 0.0f; }
};

// The pass on the CPU (bilinear reads, clamped at the edges), as the software backends run it.
void RunPostPassOnCpu(const Texture& source, RenderTexture& destination, const PostPass& pass);

}  // namespace engine
