#pragma once
// A video file among the resources ("HouseAds/HouseAd1" for resources/HouseAds/HouseAd1.mp4).
// Loading only notes where the file is; a player opens it when it prepares, so a broken file
// costs nothing until it is played and is reported then, once.
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class VideoClip : public Asset {
public:
    static std::shared_ptr<VideoClip> FromFile(std::string name, std::string path);

    const std::string& originalPath() const { return path_; }

    // Whether a player has already reported this clip as unplayable (it says so only once).
    bool reportedBroken() const { return reportedBroken_; }
    void set_reportedBroken(bool reported) { reportedBroken_ = reported; }

private:
    VideoClip() = default;

    std::string path_;
    bool reportedBroken_ = false;
};

}  // namespace engine
