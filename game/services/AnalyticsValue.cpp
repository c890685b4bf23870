/*
 * Turns a JSON value into plain text by switching on its stored type, unquoted for strings and
 * locale-independent for fractions.
 */
#include "game/services/AnalyticsValue.h"

#include <charconv>

namespace ZoLib {
namespace {

// to_chars writes no terminating zero, so the end comes from result.ptr; 64 characters hold any
// shortest float or double.
template <class F> std::string Shortest(F value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return std::string();
        case nlohmann::json::value_t::string: return value.get<std::string>();
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer: return std::to_string(value.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
        case nlohmann::json::value_t::number_float: {
            double d = value.get<double>();
            // A float widened to double prints as the float it was.
            float f = static_cast<float>(d);
            // 0.1f is stored as 0.10000000149..., survives the round trip and prints "0.1"; a
            // double that float cannot hold exactly prints with its own digits.
            if (static_cast<double>(f) == d) return Shortest(f);
            return Shortest(d);
        }
        // Arrays and objects become compact JSON; invalid UTF-8 is replaced, where the default
        // handler would throw.
        default: return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace ZoLib
