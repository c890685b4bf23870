#pragma once
// Remote settings every game on the shared library has: the fetch from the remote
// configuration service with its 5-second give-up, and the common keys. The continuation in
// delegateDidLoad runs once, at whichever comes first. The values themselves stay with the
// service: every getter asks it, with the built-in default. An answer that arrives after the
// give-up is kept for the next launch only: the run goes on with the values it started with.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "game/core/CallAfter.h"
#include "game/core/SingletonScenoid.h"
#include "game/data/AppConfigReader.h"
#include "platform/remoteconfig/RemoteConfigService.h"

namespace ZoLib {

// A settings table in a fixed order (the order the analytics event reports them in).
using RemoteSettingValue = std::variant<int32_t, std::string>;
using RemoteSettingsDictionary = std::vector<std::pair<std::string, RemoteSettingValue>>;

struct Key {
    static constexpr const char* TestName = "test_name";
    static constexpr const char* InterstitialStartSecond = "interstitial_start_second";
    static constexpr const char* InterstitialIntervalSecond = "interstitial_interval_second";
    static constexpr const char* InterstitialStartCount = "interstitial_start_count";
    static constexpr const char* InterstitialIntervalCount = "interstitial_interval_count";
};

struct DefaultValue {
    static constexpr const char* TestName = "none";
    static constexpr int32_t InterstitialStartSecond = 30;
    static constexpr int32_t InterstitialIntervalSecond = 30;
    static constexpr int32_t InterstitialStartCount = 3;
    static constexpr int32_t InterstitialIntervalCount = 3;
};

template <class T>
class AbstractRemoteSettingsManager : public SingletonScenoid<T> {
public:
    enum class kStatus : int32_t { None = 0, Loading = 1, DidLoad = 2 };
    using Delegate = engine::Event<>;
    using Service = vorro_platform::RemoteConfigService;

    static constexpr float _TimeOutSeconds = 5.0f;

    // Runs once when loading ends (fetch completed or given up), then is cleared.
    Delegate delegateDidLoad;

    bool DidLoaded() const { return _mDidLoaded; }
    bool Loaded() const { return _mStatus == kStatus::DidLoad; }
    bool Loading() const { return _mStatus == kStatus::Loading; }

    // Starts loading; a second call does nothing.
    void Setup() override {
        if (_mStatus != kStatus::None) return;
        _mStatus = kStatus::Loading;
        auto& service = Service::Current();
        _mCompletedListener = service.FetchCompleted().Add([this](const Service::FetchResponse& r) { Completed(r); });
        _mListening = true;
        service.SetEnvironmentID(AppConfigReader::Instance().RemoteSettingsEnvironmentId());
        CallAfter(this, _TimeOutSeconds, [this] { FailedFetched(); });
        service.FetchConfigs({{"DlVersion", GetDlVersion()}}, {});
    }

    // The first launch's version, sent as the user attribute.
    virtual std::string GetDlVersion() { return engine::Application::version(); }
    // What the start-up reports to analytics.
    virtual RemoteSettingsDictionary GetSendAnalyticsSettings() { return {}; }
    // The built-in defaults.
    virtual RemoteSettingsDictionary GetDefaults() {
        RemoteSettingsDictionary defaults;
        MergeCommonDefaults(defaults);
        return defaults;
    }

    // The service's fetch ended; what it brought is not looked at here.
    void Completed(const Service::FetchResponse&) { Finish(); }
    void FailedFetched() {
        // Settings changing under a running game (the stage list variant, ad pacing) would mix two
        // configurations in one run.
        if (!_mDidLoaded && engine::Runtime::HasCurrent()) Service::Current().KeepHeldValuesForThisRun();
        Finish();
    }

    // Adds the five common keys with their defaults, in this order, where not present.
    static void MergeCommonDefaults(RemoteSettingsDictionary& dictionary) {
        auto add = [&](const char* key, RemoteSettingValue value) {
            for (auto& [k, v] : dictionary)
                if (k == key) return;
            dictionary.emplace_back(key, std::move(value));
        };
        add(Key::TestName, std::string(DefaultValue::TestName));
        add(Key::InterstitialStartSecond, DefaultValue::InterstitialStartSecond);
        add(Key::InterstitialIntervalSecond, DefaultValue::InterstitialIntervalSecond);
        add(Key::InterstitialStartCount, DefaultValue::InterstitialStartCount);
        add(Key::InterstitialIntervalCount, DefaultValue::InterstitialIntervalCount);
    }

    std::string GetTestName() const { return Service::Current().GetString(Key::TestName, DefaultValue::TestName); }
    int GetInterstitialStartSecond() const {
        return Service::Current().GetInt(Key::InterstitialStartSecond, DefaultValue::InterstitialStartSecond);
    }
    int GetInterstitialIntervalSecond() const {
        return Service::Current().GetInt(Key::InterstitialIntervalSecond, DefaultValue::InterstitialIntervalSecond);
    }
    int GetInterstitialStartCount() const {
        return Service::Current().GetInt(Key::InterstitialStartCount, DefaultValue::InterstitialStartCount);
    }
    int GetInterstitialIntervalCount() const {
        return Service::Current().GetInt(Key::InterstitialIntervalCount, DefaultValue::InterstitialIntervalCount);
    }

    void OnDestroy() override {
        if (_mListening && engine::Runtime::HasCurrent()) Service::Current().FetchCompleted().Remove(_mCompletedListener);
        _mListening = false;
    }

protected:
    kStatus _mStatus = kStatus::None;

private:
    // Whichever of completion and give-up comes second finds loading over and does nothing.
    void Finish() {
        if (_mDidLoaded) return;
        _mDidLoaded = true;
        _mStatus = kStatus::DidLoad;
        if (delegateDidLoad) {
            delegateDidLoad.Invoke();
            delegateDidLoad.Clear();
        }
    }

    bool _mDidLoaded = false;
    int _mCompletedListener = 0;
    bool _mListening = false;
};

}  // namespace ZoLib
