// The skin catalogue text: parsed, every entry's integers read as the queries read them.
#include <string>

#include "FuzzSupport.h"
#include "game/data/SkinDataReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vorro_fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& entry : App::Core::SkinDataReader::Parse(vorro_fuzz::Text(data, size), "skin_data"))
        for (const auto& [key, value] : entry.items()) App::Core::SkinDataReader::ParseInt(value);
    return 0;
}
