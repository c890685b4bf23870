#pragma once
// Reading engine values out of asset JSON (private to the render library's loaders).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine::json_values {

// [r, g, b] or [r, g, b, a] in 0..1, or an HTML colour string.
std::optional<Color> ToColor(const nlohmann::json& j);
// [x, y, z, w] (missing entries are 0).
std::optional<Vector4> ToVector4(const nlohmann::json& j);
std::optional<Vector3> ToVector3(const nlohmann::json& j);

}  // namespace engine::json_values
