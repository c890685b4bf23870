// The downloaded stage list body, read against the game's real scenes.
#include <string>

#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "game/data/RequestData.h"

namespace {

engine::Runtime* runtime = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorro_fuzz::Quiet();
    runtime = new engine::Runtime();
    engine::InitAssets(VORRO_ASSET_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    // A rejected body skips the loop. An accepted one is asked for stages beyond both ends as
    // well: with a Count of 3 the numbers run from -2 to 5, so lookups outside the list are
    // exercised too.
    if (auto list = App::Core::RequestData::Parse(vorro_fuzz::Text(data, size), &problem))
        for (int stage = -2; stage <= list->Count() + 2; ++stage) list->GetStageData(stage);
    return 0;
}
