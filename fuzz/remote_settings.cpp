// The remote settings answer: read as the service reads it, kept as it keeps it, read back, and
// the kept file itself read at the next launch.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Runtime.h"
#include "platform/remoteconfig/RemoteConfigService.h"

namespace {

engine::Runtime* runtime = nullptr;
std::filesystem::path cacheFile;
bool flip = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorro_fuzz::Quiet();
    runtime = new engine::Runtime();
    auto folder = std::filesystem::temp_directory_path() / ("vorro-fuzz-remote-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    cacheFile = folder / "config.json";
    vorro_platform::RemoteConfigService::Current().set_cacheFile(cacheFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = vorro_fuzz::Text(data, size);
    std::string error;
    auto answer = engine::JsonText::Parse(text, error, engine::JsonText::kMaxDepth - 1);
    if (answer && answer->is_object()) {
        // A kept copy that cannot be read back would lose the settings at the next launch.
        nlohmann::json kept = {{"environment", "0123456789abcdef"}, {"configs", *answer}};
        if (!engine::JsonText::Parse(kept.dump(2), error)) std::abort();
    }
    {
        std::ofstream out(cacheFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    auto& service = vorro_platform::RemoteConfigService::Current();
    flip = !flip;
    service.SetEnvironmentID(flip ? "11111111-2222-3333-4444-555555555555" : "99999999-2222-3333-4444-555555555555");
    for (const std::string& key : service.GetKeys()) {
        service.GetInt(key, 1);
        service.GetFloat(key, 1.0f);
        service.GetBool(key, false);
        service.GetString(key, "x");
    }
    return 0;
}
