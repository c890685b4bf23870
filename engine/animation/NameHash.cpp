/*
 * Computes the CRC-32 of a name bit by bit, and matches state names by comparing those hashes.
 */
#include "engine/animation/NameHash.h"

#include <cstdint>

#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

int NameHash(std::string_view name) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : name) {
        crc ^= byte;
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return static_cast<int>(~crc);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int hash = NameHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

}  // namespace engine
