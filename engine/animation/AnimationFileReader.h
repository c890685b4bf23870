#pragma once
// Reads the fields of an animation file (clip or controller) with one error line per problem,
// "<file>: <place>: <what>", and a fallback value in its place, so a bad entry never stops a load.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class AnimationFileReader {
public:
    using json = nlohmann::json;

    explicit AnimationFileReader(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }

    // The parsed document, or nothing after one error line giving the place where parsing stopped
    // (malformed, a number beyond a double, or nested too deep).
    std::optional<json> Parse(std::string_view text) const;
    void Error(const std::string& place, const std::string& what) const;

    // Absent keys give the fallback quietly; keys of the wrong type give an error and the fallback.
    float Number(const json& object, const char* key, float fallback, const std::string& place) const;
    bool Bool(const json& object, const char* key, bool fallback, const std::string& place) const;
    std::string String(const json& object, const char* key, const std::string& fallback,
                       const std::string& place) const;
    // The list under `key`; null when absent, or (after an error) when it is not a list.
    const json* List(const json& object, const char* key, const std::string& place) const;
    // One error per key that is not among `known` (catches misspelt keys that would be ignored).
    void CheckKeys(const json& object, std::initializer_list<const char*> known, const std::string& place) const;
    // "layers[0]" + "states" -> "layers[0].states"; the top level has an empty place.
    static std::string Join(const std::string& place, const std::string& key);

private:
    std::string source_;
};

}  // namespace engine
