#pragma once
// An image that cameras render into and post effects read and write. Temporary ones come from
// the renderer's pool (GetTemporary / ReleaseTemporary) and go back to it every frame.
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

// Where a GPU backend keeps a render texture's pixels: post effects read and write them there,
// and they come back to the CPU only when code reads pixels().
class RenderTextureStore {
public:
    virtual ~RenderTextureStore() = default;
    // Copies the pixels (top row first) into `into`, sized width x height; false when the
    // store is gone (its backend closed), leaving `into` as it was.
    virtual bool Download(std::vector<Color32>& into, int width, int height) = 0;
};

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0)
        : Texture(width, height, {0, 0, 0, 0}), depth_(depthBits) {}
    // A copy would share the backend's store, and one's drawing would show in the other.
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int depth() const { return depth_; }

    // From the current renderer's pool; never null (a size below 1 becomes 1).
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(RenderTexture* texture);

    // Backend side. The store is the backend's cache of this texture, so a const texture (one
    // being read) may still be given one.
    RenderTextureStore* store() const { return store_.get(); }
    void SetStore(std::shared_ptr<RenderTextureStore> store) const { store_ = std::move(store); }
    // The backend drew into the store: the pixels changed, and pixels() fetch them from there.
    void MarkDrawnInStore() {
        ++version_;
        pixelsElsewhere_ = true;
    }
    bool pixelsInStore() const { return pixelsElsewhere_; }

private:
    void FetchPixels() const override;

    int depth_;
    mutable std::shared_ptr<RenderTextureStore> store_;
};

}  // namespace engine
