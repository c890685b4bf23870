#pragma once
// Casts and bounds for enumerations with consecutive values. An enumeration takes part by
// naming its values in an engine::EnumNames specialisation (which scene files use too).
#include <cstdint>
#include <iterator>

#include "engine/core/Random.h"
#include "engine/core/Reflector.h"

namespace ZoLib {

class UtilEnum {
public:
    template <class T> static T Cast(int i) { return static_cast<T>(i); }
    template <class T> static bool Exist(int i) {
        int first = static_cast<int>(engine::EnumNames<T>::first);
        return i >= first && i < first + GetLength<T>();
    }
    template <class T> static int GetLength() { return static_cast<int>(std::size(engine::EnumNames<T>::names)); }
    // A uniformly drawn defined value, from the helper's own generator.
    template <class T> static T Random() {
        int first = static_cast<int>(engine::EnumNames<T>::first);
        return Cast<T>(first + static_cast<int>(Generator().NextU64() % static_cast<uint64_t>(GetLength<T>())));
    }

private:
    // One shared generator, created on first use.
    static engine::RandomState& Generator() {
        static engine::RandomState generator(0x0e11u);
        return generator;
    }
};

}  // namespace ZoLib
