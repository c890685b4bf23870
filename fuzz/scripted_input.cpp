// Scripted input files (--input): parsed and played back over a few frames.
#include <vector>

#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

VORRO_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto load = engine::ScriptedInput::Parse(vorro_fuzz::Text(data, size), "fuzz.input.json");
    if (!load.input) return 0;
    std::vector<engine::InputEvent> events;
    for (long long frame = 1; frame <= 64; ++frame) load.input->Poll(frame, events);
    return 0;
}
