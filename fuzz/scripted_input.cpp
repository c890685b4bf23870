// Scripted input files (--input): parsed and played back over a few frames. Every position
// given out is a finite number of pixels within the script's limit.
#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

VORRO_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto load = engine::ScriptedInput::Parse(vorro_fuzz::Text(data, size), "fuzz.input.json");
    if (!load.input) return 0;
    std::vector<engine::InputEvent> events;
    for (long long frame = 1; frame <= 64; ++frame) load.input->Poll(frame, events);
    for (const auto& e : events)
        if (!(std::abs(e.position.x) <= engine::ScriptedInput::kMaxPixels) ||
            !(std::abs(e.position.y) <= engine::ScriptedInput::kMaxPixels))
            __builtin_trap();
    return 0;
}
