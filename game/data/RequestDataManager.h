#pragma once
// Downloads the stage list once per run and caches it on the device; the play scene reads the
// cached list. A failed download leaves the last good list in force.
//
// The address is <base><package>/data_<sheet><version>.json?nocache=<ms>. The base address is
// $VORRO_CONTENT_URL when set, else the field _BaseUrl; with neither, nothing is requested and
// the request fails on the next frame.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Reflector.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonScenoid.h"
#include "game/data/RequestData.h"

namespace App::Core {

class RequestDataManager : public ZoLib::SingletonScenoid<RequestDataManager> {
    VORRO_COMPONENT_NS(RequestDataManager, "App.Core")

public:
    using SuccessCallback = std::function<void(engine::DateTime)>;
    using FailedCallback = std::function<void()>;

    static constexpr int64_t _TimeOutMs = 5000;
    static constexpr const char* kBaseUrlVariable = "VORRO_CONTENT_URL";
    // The copy of the stage list that ships with the game, for a launch with no usable cache.
    static constexpr const char* kShippedStageList = "Stage/StageList";

    void Reflect(engine::Reflector& r) override { r("_BaseUrl", _BaseUrl); }

    void Setup() override {}

    // Exactly one of the two callbacks runs when the download ends; after a success in this
    // run, success runs at once with that download's time stamp and nothing is sent.
    void Request(SuccessCallback success, FailedCallback failed);

    // The cached stage list, read anew at every call; the shipped list when the cache is
    // missing or unusable.
    RequestData GetRequestData();
    // Replaces the cache file with the text, so that a crash mid-write keeps the old file.
    bool SaveData(const std::string& strJson);
    static std::string GetDirectoryPath();
    static std::string GetFilePath();

    std::string BaseUrl() const;
    std::string DownloadUrl() const;
    static std::string DownloadUrl(std::string baseUrl, const std::string& identifier, const std::string& sheet,
                                   const std::string& version, const engine::DateTime& now);
    // The package identifier without ".dev" and without dots: a.b.c.dev gives abc.
    static std::string PackageSegment(std::string identifier);

private:
    engine::Routine DownloadSequence(SuccessCallback success, FailedCallback failed);
    static RequestData ShippedRequestData();

    std::string _BaseUrl = "https://content.vorro.example/";
    bool _mAlreadyLoaded = false;
    engine::DateTime _mLastGetTimeStamp;
};

}  // namespace App::Core
