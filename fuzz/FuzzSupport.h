#pragma once
// What every fuzz target shares: the input as text, and a quiet engine log (a bad input is meant
// to produce error lines; printing thousands of them per second only slows the search).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace vorro_fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

inline void Quiet() { engine::Log::SetEnabled(false); }

}  // namespace vorro_fuzz

#define VORRO_FUZZ_QUIET_INIT                                      \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {           \
        vorro_fuzz::Quiet();                                        \
        return 0;                                                   \
    }
