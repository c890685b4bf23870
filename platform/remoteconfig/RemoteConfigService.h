#pragma once
// Stand-in for a remote configuration service. It holds one configuration (a JSON object of
// settings) for the environment it is set to, fetches a fresh one over HTTP, and answers typed
// values with the caller's default. The last good configuration is kept in the data folder and
// is what a later launch holds until its own fetch succeeds.
//
// A fetch is a POST to the settings address with
//   {"environmentId": "...", "userAttributes": {...}, "appAttributes": {...}}
// answered by a JSON object of settings. Every fetch ends with FetchCompleted, on the main
// thread, whatever its outcome. One per runtime: RemoteConfigService::Current().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"

namespace engine {
class WebRequest;
}

namespace vorro_platform {

class RemoteConfigService : public engine::EngineModule {
public:
    // Where the held configuration came from.
    enum class ConfigOrigin { Default, Cached, Remote };
    enum class ConfigRequestStatus { Success, Failed };
    struct FetchResponse {
        ConfigOrigin origin = ConfigOrigin::Default;
        ConfigRequestStatus status = ConfigRequestStatus::Failed;
        std::string error;  // empty on success
    };
    // Attribute records: field name and string value.
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kSettingsUrlVariable = "VORRO_REMOTE_SETTINGS_URL";
    static constexpr int64_t kDefaultTimeoutMs = 15000;

    RemoteConfigService();
    ~RemoteConfigService() override;

    static RemoteConfigService& Current();

    // Selects the environment; the held configuration becomes the one kept for it last time
    // (none when there is none).
    void SetEnvironmentID(std::string environmentId);
    bool hasEnvironment() const { return !environmentId_.empty(); }

    // Starts a fetch; FetchCompleted follows at a later frame end.
    void FetchConfigs(const Attributes& userAttributes, const Attributes& appAttributes);
    // The run has gone on with the values held now: fetches still under way, when they answer,
    // only refresh the kept copy for the next launch and leave the held values as they are.
    void KeepHeldValuesForThisRun();
    engine::Event<const FetchResponse&>& FetchCompleted() { return fetchCompleted_; }

    // The held value when the key holds that type, else the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    std::vector<std::string> GetKeys() const;
    ConfigOrigin origin() const { return origin_; }

    // Settings a test or a command-line flag may change. The address defaults to
    // $VORRO_REMOTE_SETTINGS_URL.
    void set_settingsUrl(std::string url) { settingsUrl_ = std::move(url); }
    const std::string& settingsUrl() const { return settingsUrl_; }
    void set_timeoutMs(int64_t ms) { timeoutMs_ = ms; }
    // Defaults to "<persistent data path>/RemoteConfig/config.json".
    void set_cacheFile(std::filesystem::path file) { cacheFile_ = std::move(file); }
    std::filesystem::path cacheFile() const;
    size_t fetchesInFlight() const { return requests_.size(); }

    void OnFrameEnd() override;

private:
    struct Fetch {
        std::unique_ptr<engine::WebRequest> request;
        bool updatesHeldValues = true;  // false once the run has gone on without this answer
    };

    void OnRequestDone(engine::WebRequest& request);
    void Complete(FetchResponse response);
    void LoadCache();
    void SaveCache(const nlohmann::json& configs) const;
    static std::string EnvironmentTag(const std::string& environmentId);

    std::string environmentId_;
    std::string settingsUrl_;
    int64_t timeoutMs_ = kDefaultTimeoutMs;
    std::optional<std::filesystem::path> cacheFile_;

    nlohmann::json configs_ = nlohmann::json::object();
    ConfigOrigin origin_ = ConfigOrigin::Default;

    std::vector<Fetch> requests_;
    // Fetches that ended without a request; reported at the frame end.
    std::vector<FetchResponse> undelivered_;
    engine::Event<const FetchResponse&> fetchCompleted_;
};

}  // namespace vorro_platform
