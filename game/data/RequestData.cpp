#include "game/data/RequestData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/SceneManager.h"
#include "game/core/UtilEnum.h"
#include "game/data/StageContent.h"

namespace App::Core {
namespace {

using nlohmann::json;

// Returns false so that a check can record its reason and fail in one statement; a null problem
// pointer just drops the text.
bool Fail(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
    return false;
}

// Leaves out untouched on failure. A number written as 3.0 is refused, because JSON holds it as a
// float.
bool ReadInt(const json& entry, const char* key, int& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return false;
    auto value = it->get<int64_t>();
    // Huge unsigned values need their own test: 18446744073709551615 read as int64_t turns into
    // -1, which would pass the range check below.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool ReadEntry(const json& entry, const std::string& place, StageData& out, std::string* problem) {
    if (!entry.is_object()) return Fail(problem, place + " is not an object");
    auto gameType = entry.find("GameType");
    if (gameType == entry.end() || !gameType->is_string() || gameType->get_ref<const std::string&>().empty())
        return Fail(problem, place + ".GameType is missing or not a scene name");
    const auto& scene = gameType->get_ref<const std::string&>();
    if (!engine::SceneManager::SceneExists(scene))
        return Fail(problem, place + ".GameType \"" + scene + "\" is not a scene of the game");
    if (!StageContent::IsStageScene(scene))
        return Fail(problem, place + ".GameType \"" + scene + "\" is not a stage scene");
    int frame = 0;
    if (!ReadInt(entry, "StageFrameNo", frame) || frame < 1)
        return Fail(problem, place + ".StageFrameNo is missing or not a layout number (1 or more)");
    if (!StageContent::HasLayout(frame))
        return Fail(problem, place + ".StageFrameNo " + std::to_string(frame) + " names no stage layout (\"" +
                                 StageContent::LayoutName(frame) + "\")");
    int location = -1;
    if (!ReadInt(entry, "LocationType", location) || !ZoLib::UtilEnum::Exist<Define::kLocation>(location))
        return Fail(problem, place + ".LocationType is missing or not a background (0 to 5)");
    out = StageData(scene, frame, ZoLib::UtilEnum::Cast<Define::kLocation>(location));
    return true;
}

}  // namespace

std::optional<RequestData> RequestData::Parse(const std::string& text, std::string* problem) {
    std::string error;
    auto parsed = engine::JsonText::Parse(text, error);
    if (!parsed) {
        Fail(problem, "not JSON: " + error);
        return std::nullopt;
    }
    const json& doc = *parsed;
    if (!doc.is_object()) {
        Fail(problem, "not a JSON object");
        return std::nullopt;
    }
    auto list = doc.find("StageList");
    if (list == doc.end() || !list->is_array()) {
        Fail(problem, "no \"StageList\" array");
        return std::nullopt;
    }
    if (list->empty()) {
        Fail(problem, "the stage list is empty");
        return std::nullopt;
    }
    // One unusable entry refuses the whole list: dropping it would move every later stage onto
    // another stage number, and a player's progress onto other layouts.
    std::vector<StageData> stages(list->size());
    for (size_t i = 0; i < list->size(); ++i)
        if (!ReadEntry((*list)[i], "StageList[" + std::to_string(i) + "]", stages[i], problem)) return std::nullopt;
    return RequestData(std::move(stages));
}

StageData RequestData::GetStageData(int stageNo) const {
    if (StageList.empty()) {
        // Only reachable when even the shipped list was unusable; that was reported already.
        return StageData();
    }
    // With 10 stages, stage 10 gives index 9 and stage 11 gives 10 % 10 = 0, the first entry
    // again. The empty check above also keeps this from dividing by zero.
    int index = (stageNo <= 1 ? 0 : stageNo - 1) % Count();
    return StageList[static_cast<size_t>(index)];
}

}  // namespace App::Core
