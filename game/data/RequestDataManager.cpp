#include "game/data/RequestDataManager.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileUtil.h"
#include "game/data/RemoteSettingsManager.h"

namespace App::Core {
namespace {

// The search resumes where the cut was made, so neighbouring matches are all removed. The part
// must not be empty, or the loop would not end.
void RemoveAll(std::string& text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Without the settings component the sheet follows the same rule: "dev" in development builds,
// otherwise the default sheet.
std::string CurrentSheet() {
    if (auto* settings = RemoteSettingsManager::I()) return settings->GetSheetName();
    return engine::Application::isDevelopmentBuild() ? RemoteSettingsManager::kDevelopmentSheet
                                                     : RemoteSettingsManager::DefaultValue::SheetName;
}

}  // namespace

void RequestDataManager::Request(SuccessCallback success, FailedCallback failed) {
    if (_mAlreadyLoaded) {
        if (success) success(_mLastGetTimeStamp);
        return;
    }
    // The callbacks are moved into the coroutine, which takes them by value because it goes on
    // running after Request has returned.
    StartCoroutine(DownloadSequence(std::move(success), std::move(failed)));
}

engine::Routine RequestDataManager::DownloadSequence(SuccessCallback success, FailedCallback failed) {
    if (BaseUrl().empty()) {
        // No content server configured: the cached (or shipped) list plays, as after a failure.
        engine::Log::Info("RequestDataManager: no content server configured; the cached or shipped stage list plays");
        // Waiting a frame keeps failed from running inside the caller's own Request call.
        co_await engine::NextFrame{};
        if (failed) failed();
        co_return;
    }
    auto request = engine::WebRequest::Get(DownloadUrl());
    // The transfer gives up at the same moment as the wait below.
    request->set_timeoutMs(_TimeOutMs);
    request->Send();

    auto began = std::chrono::steady_clock::now();
    // Uses the steady clock, so a change of the device's time neither shortens nor stretches the
    // wait.
    auto waited = [&] { return std::chrono::steady_clock::now() - began >= std::chrono::milliseconds(_TimeOutMs); };
    while (!request->isDone() && !waited()) co_await engine::NextFrame{};

    if (!request->isDone()) {
        // Abandoned: dropping the request cancels it, so its late answer is never seen.
        engine::Log::Warning("Request Error: no answer within " + std::to_string(_TimeOutMs) + " ms");
    } else if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Warning("Request Error: " + request->error());
    } else {
        std::string problem;
        // A captive-portal page or a cut-off body must not replace a good list.
        if (!RequestData::Parse(request->text(), &problem)) {
            engine::Log::Warning("Request Error: the answer is not a stage list this build can play (" + problem +
                                 "); the cached list stays");
        } else {
            // The server's Date header is preferred and converted to local time; a missing or
            // unreadable header falls back to the device clock.
            auto header = request->GetResponseHeader("Date");
            auto date = header ? engine::DateTime::ParseHttpDate(*header) : std::nullopt;
            engine::DateTime timeStamp = date ? date->ToLocalTime() : engine::DateTime::Now();
            _mLastGetTimeStamp = timeStamp;
            // Only a list that reached the disk counts as loaded. If saving fails, control drops
            // to the failure path below, and a later Request downloads again.
            if (SaveData(request->text())) {
                _mAlreadyLoaded = true;
                // The answer's text has been saved by now, so the request is released before the
                // callback runs.
                request.reset();
                if (success) success(timeStamp);
                co_return;
            }
        }
    }
    request.reset();
    if (failed) failed();
}

RequestData RequestDataManager::GetRequestData() {
    std::string path = GetFilePath();
    std::string unreadable;
    if (auto text = engine::FileUtil::ReadAllText(path, &unreadable)) {
        std::string problem;
        if (auto data = RequestData::Parse(*text, &problem)) return *data;
        engine::Log::Warning("RequestDataManager: the cached stage list " + path + " cannot be played (" + problem +
                             "); using the stage list shipped with the game");
    } else if (!unreadable.empty()) {
        engine::Log::Warning("RequestDataManager: the cached stage list " + path + " cannot be read (" + unreadable +
                             "); using the stage list shipped with the game");
    } else {
        engine::Log::Info("RequestDataManager: no cached stage list yet; using the stage list shipped with the game");
    }
    return ShippedRequestData();
}

// The last resort: when the asset is missing or unplayable, the result is an empty RequestData,
// for which GetStageData returns a default StageData.
RequestData RequestDataManager::ShippedRequestData() {
    auto asset = engine::Resources::Load<engine::TextAsset>(kShippedStageList);
    if (!asset) {
        engine::Log::Error(std::string("RequestDataManager: the shipped stage list \"") + kShippedStageList +
                           "\" is missing; there are no stages to play");
        return RequestData();
    }
    std::string problem;
    if (auto data = RequestData::Parse(asset->text(), &problem)) return *data;
    engine::Log::Error(std::string("RequestDataManager: the shipped stage list \"") + kShippedStageList +
                       "\" cannot be played (" + problem + ")");
    return RequestData();
}

bool RequestDataManager::SaveData(const std::string& strJson) {
    // Each failure says itself, once, with the path.
    if (!engine::FileUtil::EnsureDirectory(GetDirectoryPath())) return false;
    return engine::FileUtil::WriteAllTextAtomic(GetFilePath(), strJson);
}

std::string RequestDataManager::GetDirectoryPath() { return engine::Application::persistentDataPath() + "/Stage/"; }
std::string RequestDataManager::GetFilePath() { return GetDirectoryPath() + "data.json"; }

std::string RequestDataManager::BaseUrl() const {
    const char* fromEnvironment = std::getenv(kBaseUrlVariable);
    // A variable that is set but empty counts as unset, so it cannot switch the field's address
    // off.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : _BaseUrl;
}

std::string RequestDataManager::DownloadUrl() const {
    return DownloadUrl(BaseUrl(), engine::Application::identifier(), CurrentSheet(), engine::Application::version(),
                       engine::DateTime::Now());
}

std::string RequestDataManager::DownloadUrl(std::string baseUrl, const std::string& identifier,
                                            const std::string& sheet, const std::string& version,
                                            const engine::DateTime& now) {
    // Accepts a base address with or without its final slash. Package a.b.c.dev, sheet "a",
    // version 1.2 and millisecond 345 then add abc/data_a1.2.json?nocache=345.
    if (baseUrl.empty() || baseUrl.back() != '/') baseUrl += '/';
    return baseUrl + PackageSegment(identifier) + "/data_" + sheet + version +
           ".json?nocache=" + std::to_string(now.millisecond());
}

std::string RequestDataManager::PackageSegment(std::string identifier) {
    // ".dev" has to go before the dots: with the dots removed first, a.b.dev would become abdev
    // and the suffix would no longer match.
    RemoveAll(identifier, ".dev");
    RemoveAll(identifier, ".");
    return identifier;
}

}  // namespace App::Core
