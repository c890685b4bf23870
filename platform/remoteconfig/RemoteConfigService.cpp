/*
 * Keeps one JSON object of settings for the current environment and reads typed values out of it.
 * SetEnvironmentID empties that object and refills it from the cache file; FetchConfigs then posts
 * a request whose answer reaches OnRequestDone, which replaces the object or only rewrites the
 * cache, and ends by raising the completion event through Complete. A fetch that cannot start is
 * queued instead and reported from OnFrameEnd. The environment has to be set before a fetch,
 * because its identifier goes into the request body.
 */
#include "platform/remoteconfig/RemoteConfigService.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileUtil.h"

namespace vorro_platform {
namespace {

using nlohmann::json;

// A name given twice keeps its last value. Starting from an object makes an empty list come out as
// {} and not as null.
json ToJson(const RemoteConfigService::Attributes& attributes) {
    json record = json::object();
    for (const auto& [name, value] : attributes) record[name] = value;
    return record;
}

}  // namespace

RemoteConfigService::RemoteConfigService() {
    // getenv gives null for an unset variable; settingsUrl_ then stays empty, which FetchConfigs
    // takes as having no address.
    if (const char* url = std::getenv(kSettingsUrlVariable)) settingsUrl_ = url;
}

// Defined here because the header only forward-declares WebRequest, and destroying the unique_ptr
// in each Fetch needs the complete type.
RemoteConfigService::~RemoteConfigService() = default;

RemoteConfigService& RemoteConfigService::Current() {
    return engine::Runtime::Current().Module<RemoteConfigService>();
}

std::filesystem::path RemoteConfigService::cacheFile() const {
    if (cacheFile_) return *cacheFile_;
    return std::filesystem::path(engine::Application::persistentDataPath()) / "RemoteConfig" / "config.json";
}

// The cache records which environment its values belong to without holding the identifier.
std::string RemoteConfigService::EnvironmentTag(const std::string& environmentId) {
    // This is 64-bit FNV-1a: xor a byte in, then multiply, wrapping at 64 bits. Changing the
    // constants or the order changes every tag, so files already saved would no longer match and
    // would be ignored.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : environmentId) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminating null; the zero padding keeps every tag the same
    // length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void RemoteConfigService::SetEnvironmentID(std::string environmentId) {
    // Setting the same identifier again must not throw away fetched values in favour of the cached
    // ones.
    if (environmentId == environmentId_) return;
    environmentId_ = std::move(environmentId);
    // Reset before loading, since LoadCache leaves both fields alone when the file is absent,
    // malformed or belongs to another environment.
    configs_ = json::object();
    origin_ = ConfigOrigin::Default;
    LoadCache();
}

void RemoteConfigService::LoadCache() {
    auto file = cacheFile();
    auto text = engine::FileUtil::ReadAllText(file);
    if (!text) return;
    std::string error;
    auto parsed = engine::JsonText::Parse(*text, error);
    if (!parsed) {
        engine::Log::Warning("RemoteConfig: " + file.string() + " is not a saved configuration (" + error +
                             "); ignored");
        return;
    }
    json& doc = *parsed;
    // The order matters: operator[] throws on a value such as a number or an array, and on an
    // object it would insert a null for a missing key, so the type and contains are tested first.
    if (!doc.is_object() || !doc.contains("configs") || !doc["configs"].is_object() ||
        !doc.contains("environment") || !doc["environment"].is_string()) {
        engine::Log::Warning("RemoteConfig: " + file.string() + " is not a saved configuration; ignored");
        return;
    }
    // There is one file for all environments, so a foreign tag is no error; the file stays as it
    // is until the next SaveCache replaces it.
    if (doc["environment"].get<std::string>() != EnvironmentTag(environmentId_)) return;
    configs_ = std::move(doc["configs"]);
    origin_ = ConfigOrigin::Cached;
}

void RemoteConfigService::SaveCache(const json& configs) const {
    auto file = cacheFile();
    // Without the directory nothing is saved and the caller is not told; the values in memory are
    // unaffected.
    if (!engine::FileUtil::EnsureDirectory(file.parent_path())) return;
    json doc = {{"environment", EnvironmentTag(environmentId_)}, {"configs", configs}};
    engine::FileUtil::WriteAllTextAtomic(file, doc.dump(2));
}

void RemoteConfigService::FetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes) {
    if (settingsUrl_.empty()) {
        engine::Log::Warning(std::string("RemoteConfig: no settings address is set (") + kSettingsUrlVariable +
                             "); keeping the held configuration");
        // Queued and not raised here, so a caller may subscribe after this call returns and still
        // hear of the failure.
        undelivered_.push_back({origin_, ConfigRequestStatus::Failed, "no settings address"});
        return;
    }
    json body = {{"environmentId", environmentId_},
                 {"userAttributes", ToJson(userAttributes)},
                 {"appAttributes", ToJson(appAttributes)}};
    auto request = engine::WebRequest::Post(settingsUrl_, body.dump(), "application/json");
    request->set_timeoutMs(timeoutMs_);
    // Caps the answer at 1,048,576 bytes.
    request->set_maxBodyBytes(1u << 20);
    // The move below empties the local pointer, so the address is taken first. The request is
    // stored before Send so that OnRequestDone can find its entry by that address, which stays the
    // same when the vector grows.
    engine::WebRequest* raw = request.get();
    requests_.push_back({std::move(request), true});
    raw->Send([this](engine::WebRequest& done) { OnRequestDone(done); });
}

void RemoteConfigService::KeepHeldValuesForThisRun() {
    // Marks only the fetches in flight now; one started later begins with the flag true and may
    // replace the held values again.
    for (auto& fetch : requests_) fetch.updatesHeldValues = false;
}

void RemoteConfigService::OnRequestDone(engine::WebRequest& request) {
    bool updatesHeldValues = true;
    for (auto& fetch : requests_)
        if (fetch.request.get() == &request) updatesHeldValues = fetch.updatesHeldValues;
    // Starts as a failure: the failing branches fill in the error, and the two successful ones
    // replace the whole response.
    FetchResponse response{origin_, ConfigRequestStatus::Failed, {}};
    if (request.result() != engine::WebRequest::Result::Success) {
        response.error = request.error();
    } else {
        // Nesting is capped: the answer is copied into the kept file, and a copy recurses per level.
        std::string error;
        // One level is left for the kept file's own wrapping, so what is kept can be read back.
        auto doc = engine::JsonText::Parse(request.text(), error, engine::JsonText::kMaxDepth - 1);
        if (!doc) {
            response.error = "the answer is not JSON: " + error;
        } else if (!doc->is_object()) {
            response.error = "the answer is not a JSON object";
        } else if (!updatesHeldValues) {
            SaveCache(*doc);
            engine::Log::Info(
                "RemoteConfig: an answer came after the run went on without it; kept for the next launch");
            // origin_ is unchanged here, so listeners can see Success together with Cached or
            // Default: the fetch worked, but the held values are still the earlier ones.
            response = {origin_, ConfigRequestStatus::Success, {}};
        } else {
            configs_ = std::move(*doc);
            origin_ = ConfigOrigin::Remote;
            SaveCache(configs_);
            response = {origin_, ConfigRequestStatus::Success, {}};
        }
    }
    if (!response.error.empty())
        engine::Log::Warning("RemoteConfig: fetch failed (" + response.error + "); keeping the held configuration");
    // The request may be released here: its completion has already been taken out of it.
    for (auto it = requests_.begin(); it != requests_.end(); ++it)
        if (it->request.get() == &request) {
            // Erasing invalidates the iterator, hence the break. It also comes before Complete, so
            // listeners no longer see this fetch in fetchesInFlight and may start another; the
            // request must not be used after this.
            requests_.erase(it);
            break;
        }
    Complete(std::move(response));
}

void RemoteConfigService::OnFrameEnd() {
    if (undelivered_.empty()) return;
    // Taken out first, so a listener that fetches again without an address adds to the next
    // frame's list and not to the one being walked.
    auto pending = std::move(undelivered_);
    undelivered_.clear();
    for (auto& response : pending) Complete(std::move(response));
}

void RemoteConfigService::Complete(FetchResponse response) { fetchCompleted_.Invoke(response); }

int32_t RemoteConfigService::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = configs_.find(key);
    if (it == configs_.end() || !it->is_number_integer()) return defaultValue;
    // Large unsigned values are clamped before the cast: 18446744073709551615 would otherwise turn
    // into -1 and pass the range check. Clamped, it fails the check and gives the default, as
    // 3000000000 does.
    int64_t value = it->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                             : it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(value);
}

float RemoteConfigService::GetFloat(const std::string& key, float defaultValue) const {
    auto it = configs_.find(key);
    // Integers count as numbers here, so a stored 2 reads as 2.0f, whereas GetInt refuses a stored
    // 2.5 or even 2.0.
    return it != configs_.end() && it->is_number() ? it->get<float>() : defaultValue;
}

bool RemoteConfigService::GetBool(const std::string& key, bool defaultValue) const {
    auto it = configs_.find(key);
    return it != configs_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

std::string RemoteConfigService::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = configs_.find(key);
    return it != configs_.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

// True for a value of any type, null included, so a typed getter may still return its default for
// this key.
bool RemoteConfigService::HasKey(const std::string& key) const { return configs_.contains(key); }

std::vector<std::string> RemoteConfigService::GetKeys() const {
    std::vector<std::string> keys;
    // Keys come out sorted, because nlohmann::json keeps its objects in an ordered map.
    for (auto& [key, value] : configs_.items()) keys.push_back(key);
    return keys;
}

}  // namespace vorro_platform
