/*
 * Converts JSON values to colours and vectors, giving nullopt when the type, the length or an
 * element does not fit, so that a caller can report the entry and carry on.
 */
#include "engine/render/JsonValues.h"

#include "engine/render/HtmlColor.h"

namespace engine::json_values {

std::optional<Color> ToColor(const nlohmann::json& j) {
    if (j.is_string()) return HtmlColor::Parse(j.get<std::string>());
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return std::nullopt;
    for (auto& v : j)
        if (!v.is_number()) return std::nullopt;
    // A three-entry array gets alpha 1, which makes the colour opaque.
    return Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

std::optional<Vector4> ToVector4(const nlohmann::json& j) {
    if (!j.is_array() || j.empty() || j.size() > 4) return std::nullopt;
    float c[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return std::nullopt;
        c[i] = j[i].get<float>();
    }
    return Vector4{c[0], c[1], c[2], c[3]};
}

std::optional<Vector3> ToVector3(const nlohmann::json& j) {
    // The length is checked here because ToVector4 also accepts one or four entries. [1, 2] passes
    // and becomes (1, 2, 0).
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return std::nullopt;
    auto v = ToVector4(j);
    if (!v) return std::nullopt;
    return Vector3{v->x, v->y, v->z};
}

}  // namespace engine::json_values
