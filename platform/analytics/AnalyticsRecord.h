#pragma once
// One event as an analytics stand-in recorded it: when, what, and with which parameters.
#include <string>

#include <nlohmann/json.hpp>

namespace vorro_platform {

struct AnalyticsRecord {
    std::string time;  // UTC, "2026-12-24T20:51:03.120Z"
    std::string name;
    // In the order sent.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    nlohmann::ordered_json device;  // device statistics sent with the event; null when none
};

}  // namespace vorro_platform
