// HTTP Date headers (the stage list's time stamp).
#include "FuzzSupport.h"
#include "engine/core/DateTime.h"

VORRO_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto date = engine::DateTime::ParseHttpDate(vorro_fuzz::Text(data, size))) date->ToLocalTime();
    return 0;
}
