#pragma once
// An image that cameras render into and post effects read and write. Temporary ones come from
// the renderer's pool (GetTemporary / ReleaseTemporary) and go back to it every frame.
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0)
        : Texture(width, height, {0, 0, 0, 0}), depth_(depthBits) {}

    int depth() const { return depth_; }

    // From the current renderer's pool; never null (a size below 1 becomes 1).
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(RenderTexture* texture);

private:
    int depth_;
};

}  // namespace engine
