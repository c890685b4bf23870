#include "engine/render/RenderTexture.h"

namespace engine {

void RenderTexture::FetchPixels() const {
    pixelsElsewhere_ = false;
    // A store whose backend has gone leaves the last pixels the CPU had.
    if (store_) store_->Download(pixels_, width_, height_);
}

}  // namespace engine
