#pragma once
// The 32-bit id of a state or parameter name (CRC-32 of its bytes), as Animator::StringToHash
// gives it, so hot code can look names up by number.
#include <string_view>

namespace engine {

int NameHash(std::string_view name);

}  // namespace engine
