#pragma once
// Parses JSON that comes from outside (files, downloads): every fault becomes one message naming
// the place, never an escaping exception, and nesting is capped so no later copy or walk of the
// document can run out of stack.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    // Content never nests anywhere near this deep; deeper input is refused while it is read.
    static constexpr int kMaxDepth = 512;

    // The document, or nullopt with `error` saying what is wrong and where, as in
    // "malformed JSON at byte 40 (line 3, column 8): number overflow parsing '1e400'".
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error, int maxDepth = kMaxDepth);
};

}  // namespace engine
