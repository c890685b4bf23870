#pragma once
// A parameter value of an analytics event: null, a number, a truth value or a text. Written
// as a JSON value so that `{stageNo, "1.0.0", nullptr}` reads naturally at the call site.
#include <string>

#include <nlohmann/json.hpp>

namespace ZoLib {

using AnalyticsValue = nlohmann::json;

// The value's ordinary text: the text itself, decimal for integers, the shortest form that
// reads back for fractions ("0.1" for 0.1f), "true"/"false", and empty text for null.
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace ZoLib
