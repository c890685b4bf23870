#pragma once
// One skin catalogue entry joined with the player's saved skin state.
#include <string>

#include "game/data/kSkinBody.h"
#include "game/data/kSkinLockType.h"
#include "game/data/kSkinStatus.h"
#include "game/data/kSkinSubType.h"

namespace App::Core {

class SkinData {
public:
    int Id = 0;
    int SkinId = 0;
    std::string AnalyticsName;
    kSkinBody Body = kSkinBody::Player;
    kSkinSubType SubType = kSkinSubType::Normal;
    kSkinStatus Status = kSkinStatus::Lock;
    kSkinLockType LockType = kSkinLockType::None;
    int Sort = 0;
    bool Selected = false;
    int Price = 0;

    // Resource names of the entry's images; they follow the entry id, not the skin id.
    std::string GetIconPath() const { return "Skins/ic_skin_" + std::to_string(Id); }
    std::string GetProgressImagePath() const { return "Skins/img_skin_" + std::to_string(Id); }
    std::string GetResumeImagePath() const { return "Skins/resume_skin_" + std::to_string(Id); }
};

}  // namespace App::Core
