/*
 * Creates clips through the private constructor, storing name and path without touching the file.
 */
#include "engine/video/VideoClip.h"

namespace engine {

std::shared_ptr<VideoClip> VideoClip::FromFile(std::string name, std::string path) {
    std::shared_ptr<VideoClip> clip(new VideoClip());
    clip->set_name(std::move(name));
    clip->path_ = std::move(path);
    return clip;
}

}  // namespace engine
