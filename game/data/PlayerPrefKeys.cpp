#include "game/data/PlayerPrefKeys.h"

#include <cctype>
#include <iterator>

namespace App::Core {
namespace {

std::string BodyName(kSkinBody body) {
    using Names = engine::EnumNames<kSkinBody>;
    int index = static_cast<int>(body) - Names::first;
    // Only the named values have a key; anything else would be a programming mistake, and a
    // key that cannot collide with a real one is the harmless answer.
    std::string name = index >= 0 && index < static_cast<int>(std::size(Names::names))
                           ? Names::names[index]
                           : std::to_string(static_cast<int>(body));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

std::string PlayerPrefKeys::IsClear(int stageNo) { return "is_clear_" + std::to_string(stageNo); }
std::string PlayerPrefKeys::AlreadyPlay(int stageNo) { return "already_play_" + std::to_string(stageNo); }
std::string PlayerPrefKeys::AlreadyClear(int stageNo) { return "already_clear_" + std::to_string(stageNo); }
std::string PlayerPrefKeys::SelectedSkin(kSkinBody body) { return "skin_" + BodyName(body); }
std::string PlayerPrefKeys::SkinStatus(kSkinBody body, int skinId) {
    return "skin_" + BodyName(body) + std::to_string(skinId);
}
std::string PlayerPrefKeys::AnalyticsCount(const std::string& name) { return "c_" + name; }

}  // namespace App::Core
