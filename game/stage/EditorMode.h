#pragma once
// What the slicer's in-editor handles do; nothing at run time.
#include <cstdint>

#include "engine/core/Reflector.h"

namespace MeshSlices {

enum class EditorMode : int32_t { Slice = 0, Scale = 1 };

}  // namespace MeshSlices

template <> struct engine::EnumNames<MeshSlices::EditorMode> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Slice", "Scale"};
};
