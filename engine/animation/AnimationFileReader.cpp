/*
 * Gives the clip and controller loaders checked access to JSON fields, turning problems into log
 * lines instead of failures. The getters share one pattern: look up the key, return the fallback
 * quietly if it is absent, and report a wrong type under the place built by Join. The reader keeps
 * no state but the source name.
 */
#include "engine/animation/AnimationFileReader.h"

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<nlohmann::json> AnimationFileReader::Parse(std::string_view text) const {
    std::string error;
    auto doc = JsonText::Parse(text, error);
    if (!doc) Log::Error(source_ + ": " + error);
    return doc;
}

std::string AnimationFileReader::Join(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

void AnimationFileReader::Error(const std::string& place, const std::string& what) const {
    // An empty place stands for the document itself and is printed as "top level".
    Log::Error(source_ + ": " + (place.empty() ? std::string("top level") : place) + ": " + what);
}

float AnimationFileReader::Number(const json& object, const char* key, float fallback, const std::string& place) const {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    // Integers count as numbers too, so 1 and 1.0 read alike.
    if (it->is_number()) return it->get<float>();
    Error(Join(place, key), "expected a number");
    return fallback;
}

bool AnimationFileReader::Bool(const json& object, const char* key, bool fallback, const std::string& place) const {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    Error(Join(place, key), "expected true or false");
    return fallback;
}

std::string AnimationFileReader::String(const json& object, const char* key, const std::string& fallback,
                                        const std::string& place) const {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (it->is_string()) return it->get<std::string>();
    Error(Join(place, key), "expected a string");
    return fallback;
}

const nlohmann::json* AnimationFileReader::List(const json& object, const char* key, const std::string& place) const {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    // Points into the caller's document, so it is valid only while that document lives unchanged.
    if (it->is_array()) return &*it;
    Error(Join(place, key), "expected a list");
    return nullptr;
}

void AnimationFileReader::CheckKeys(const json& object, std::initializer_list<const char*> known,
                                    const std::string& place) const {
    for (auto& [key, value] : object.items()) {
        bool found = false;
        // The key is a std::string, so this compares text and not pointers.
        for (const char* k : known) found = found || key == k;
        if (!found) Error(Join(place, key), "unknown key");
    }
}

}  // namespace engine
