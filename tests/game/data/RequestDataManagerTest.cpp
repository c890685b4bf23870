/*
 * Checks the download of the stage list from request to playable data: the address asked, the
 * checks on the answer, the cache file and the fall-back to the shipped list. The fixture points
 * the content address at a scripted local server, places a manager and counts its success and
 * failure callbacks. A good answer is written to the cache, and `GetRequestData()` later reads the
 * list from there. A failed request must leave an earlier cache as it was. Once a request has
 * succeeded, the manager answers again without the network, so tests that need another download
 * start a new launch first.
 */
#include "game/data/RequestDataManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/game/data/RemoteSettingsWorld.h"

namespace App::Core {
namespace {

// The length of the list that ships with the game (at least the first 24 layouts).
int ShippedStageCount() {
    // Reads the shipped file itself, not the world's copy. An unreadable list or one shorter than
    // 24 gives -1, which no real count equals, so the comparisons fail instead of passing on two
    // empty lists.
    auto shipped = RequestData::Parse(vorro_test::ReadFile(vorro_test::kShippedAssets / "resources" / "Stage" / "StageList.json"));
    return shipped && shipped->Count() >= 24 ? shipped->Count() : -1;
}

using vorro_test::RunFramesUntil;
using vorro_test::ScriptedServer;
using Clock = std::chrono::steady_clock;

constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
// The package name without its dots, then the default sheet "a" directly followed by the world's
// version 1.2.0.
constexpr const char* kPath = "/comvorrogame/data_a1.2.0.json";

// Builds a list with one entry for each layout number, in the given order: `ListOf({3, 1, 2})`
// makes layout 3 the first stage. The same numbers give the same text each time, so tests can
// compare it with the cache file byte for byte.
std::string ListOf(std::initializer_list<int> frames) {
    nlohmann::json list = nlohmann::json::array();
    for (int frame : frames) list.push_back({{"GameType", "VorroStage"}, {"StageFrameNo", frame}, {"LocationType", 1}});
    return nlohmann::json{{"StageList", list}}.dump();
}

class RequestDataManagerTest : public ::testing::Test {
protected:
    // Each test starts with a manager already placed; one that needs other conditions launches
    // again.
    RequestDataManagerTest() { Launch(); }

    // Sets the server's address before the manager is placed and starts the counts from zero, so
    // that tests can expect plain numbers after a launch. `stamp` keeps its old value.
    void Launch() {
        world.env.Set(RequestDataManager::kBaseUrlVariable, world.server.BaseUrl());
        manager = world.AddManager<RequestDataManager>("RequestData");
        successes = failures = 0;
    }
    // The old manager goes with its runtime, so `manager` may not be used between these two steps.
    // The data folder stays, and with it the cache of the earlier launch.
    void Relaunch() {
        world.Relaunch();
        Launch();
    }

    // Requests and runs frames until a callback ran, then a little longer to see that no
    // second one follows.
    bool RequestAndWait() {
        // Taken before the request, because a callback may run inside `Request` itself. Comparing
        // with it, not with zero, also lets a test call this several times in one launch.
        int before = successes + failures;
        manager->Request([this](engine::DateTime t) { ++successes; stamp = t; }, [this] { ++failures; });
        bool ended = RunFramesUntil(world.rt(), [&] { return successes + failures > before; });
        RunFramesUntil(world.rt(), [] { return false; }, std::chrono::milliseconds(50));
        return ended;
    }
    // A missing file also reads as an empty string, which is why tests ask `CacheExists()` when
    // the difference matters.
    std::string Cache() { return vorro_test::ReadFile(RequestDataManager::GetFilePath()); }
    bool CacheExists() { return std::filesystem::exists(RequestDataManager::GetFilePath()); }

    vorro_test::ManagersWorld world;
    RequestDataManager* manager = nullptr;
    int successes = 0;
    int failures = 0;
    engine::DateTime stamp;
};

TEST_F(RequestDataManagerTest, SuccessCachesTheListAndTakesTheDateHeaderAsTimeStamp) {
    // Out of order on purpose: stage 1 must give layout 3, which shows that stages count from 1
    // and keep the list's order.
    const std::string body = ListOf({3, 1, 2});
    world.server.On(kPath, {200, body, std::string(kDate)});
    ASSERT_TRUE(RequestAndWait());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    auto date = engine::DateTime::ParseHttpDate(kDate);
    ASSERT_TRUE(date);
    EXPECT_EQ(stamp, date->ToLocalTime());
    // Turned back to universal time, so the check holds in any time zone and shows that the header
    // was used, not the clock.
    EXPECT_EQ(stamp.ToUniversalTime().year(), 1994);

    EXPECT_EQ(RequestDataManager::GetFilePath(), world.dataPath().string() + "/Stage/data.json");
    EXPECT_EQ(Cache(), body);
    RequestData data = manager->GetRequestData();
    ASSERT_EQ(data.Count(), 3);
    EXPECT_EQ(data.GetStageData(1).StageFrameNo, 3);

    // One plain GET on the address the content server expects.
    ASSERT_EQ(world.server.hitCount(), 1u);
    auto hit = world.server.hits()[0];
    EXPECT_EQ(hit.method, "GET");
    EXPECT_EQ(hit.path, kPath);
    ASSERT_EQ(hit.query.count("nocache"), 1u);
    // A number from 0 to 999 without leading zeros, as the value is the millisecond of the
    // request.
    EXPECT_TRUE(std::regex_match(hit.query["nocache"], std::regex("0|[1-9][0-9]{0,2}"))) << hit.query["nocache"];
}

TEST_F(RequestDataManagerTest, MissingOrUnreadableDateHeaderTakesTheDevicesTime) {
    // Once with no header and once with text that is no date.
    for (std::optional<std::string> date : {std::optional<std::string>(), std::optional<std::string>("yesterday")}) {
        // Without a new launch the second round would be answered from the first success, with its
        // time stamp.
        Relaunch();
        world.server.On(kPath, {200, ListOf({1}), date});
        auto before = engine::DateTime::Now();
        ASSERT_TRUE(RequestAndWait());
        auto after = engine::DateTime::Now();
        EXPECT_EQ(successes, 1);
        // The stamp must lie between the two readings of the clock; equal times are allowed.
        EXPECT_FALSE(stamp < before);
        EXPECT_FALSE(after < stamp);
        EXPECT_EQ(stamp.kind(), engine::DateTimeKind::Local);
    }
}

TEST_F(RequestDataManagerTest, NotFoundFailsOnceAndLogsTheRequestError) {
    engine::LogCapture log;
    ASSERT_TRUE(RequestAndWait());  // the server knows no such page
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains("Request Error: HTTP/1.1 404 Not Found"));
    // An error page must not end up in the cache, where the next read would find it.
    EXPECT_FALSE(CacheExists());
    // The play scene then plays the list that ships with the game.
    EXPECT_EQ(manager->GetRequestData().Count(), ShippedStageCount());
}

TEST_F(RequestDataManagerTest, StalledServerFailsAtFiveSecondsAndItsLateAnswerIsIgnored) {
    // The cache holds layout 7 and the held answer layout 9, so the value read at the end tells
    // whether the late answer was stored.
    ASSERT_TRUE(manager->SaveData(ListOf({7})));
    world.server.On(kPath, {200, ListOf({9}), std::string(kDate), true});
    auto began = Clock::now();
    manager->Request([this](engine::DateTime) { ++successes; }, [this] { ++failures; });
    // Allows 12 seconds of real time, well above the limit, so that a slow machine does not fail
    // the test. Only the lower bound is checked exactly.
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return failures > 0; }, std::chrono::seconds(12)));
    auto waited = Clock::now() - began;
    EXPECT_GE(waited, std::chrono::milliseconds(RequestDataManager::_TimeOutMs));

    world.server.Release();
    // Waits until the server has really answered, then runs some more frames so that the answer
    // has a chance to do harm before the checks.
    RunFramesUntil(world.rt(), [&] { return world.server.answered() > 0; }, std::chrono::seconds(2));
    RunFramesUntil(world.rt(), [] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Cache(), ListOf({7}));
    EXPECT_EQ(manager->GetRequestData().GetStageData(1).StageFrameNo, 7);
}

TEST_F(RequestDataManagerTest, FailedDownloadKeepsTheListOfAnEarlierLaunch) {
    const std::string good = ListOf({4, 5});
    world.server.On(kPath, {200, good, std::string(kDate)});
    ASSERT_TRUE(RequestAndWait());
    ASSERT_EQ(successes, 1);
    // A manager that has succeeded no longer asks the network, so the bad answers below need a new
    // one.
    Relaunch();

    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
    };
    // The first case has a good list under a bad status, and the others a good status with an
    // unusable body. The start-up scene case shows that one bad entry refuses the whole list, not
    // just that entry.
    const Case cases[] = {
        {"server error", {500, ListOf({8})}},
        {"captive portal page", {200, "<html><body>Sign in to the network</body></html>"}},
        {"truncated body", {200, good.substr(0, good.size() / 2)}},
        {"empty list", {200, R"({"StageList": []})"}},
        {"unknown stage scene", {200, R"({"StageList": [{"GameType": "Title", "StageFrameNo": 1, "LocationType": 0}]})"}},
        {"play scene as a stage",
         {200, R"({"StageList": [{"GameType": "RootPlayScene", "StageFrameNo": 1, "LocationType": 0}]})"}},
        {"start-up scene among good entries",
         {200, R"({"StageList": [{"GameType": "VorroStage", "StageFrameNo": 1, "LocationType": 0},
                                 {"GameType": "SplashScene", "StageFrameNo": 2, "LocationType": 0}]})"}},
        {"layout that does not exist",
         {200, R"({"StageList": [{"GameType": "VorroStage", "StageFrameNo": 999, "LocationType": 0}]})"}},
        {"largest layout number",
         {200, R"({"StageList": [{"GameType": "VorroStage", "StageFrameNo": 2147483647, "LocationType": 0}]})"}},
        {"empty body", {200, ""}},
    };
    // No new launch between the cases: a failed request leaves the manager ready to ask again.
    for (const auto& c : cases) {
        world.server.On(kPath, c.reply);
        int before = failures;
        ASSERT_TRUE(RequestAndWait()) << c.name;
        EXPECT_EQ(failures, before + 1) << c.name;
        EXPECT_EQ(successes, 0) << c.name;
        EXPECT_EQ(Cache(), good) << c.name;
        // The second stage of the good list `{4, 5}` is layout 5.
        EXPECT_EQ(manager->GetRequestData().GetStageData(2).StageFrameNo, 5) << c.name;
    }
    // Nothing but the cache file is left in the folder.
    int files = 0;
    // Counts whatever lies in the folder, so a partly written or temporary file left by one of the
    // refused answers would make it more than 1.
    for (auto& entry : std::filesystem::directory_iterator(RequestDataManager::GetDirectoryPath())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(RequestDataManagerTest, SecondRequestAfterASuccessAnswersAtOnceWithTheFirstTimeStamp) {
    world.server.On(kPath, {200, ListOf({1}), std::string(kDate)});
    ASSERT_TRUE(RequestAndWait());
    auto first = stamp;
    // A different list and a later date, so a second download would show in the stamp and in the
    // cache.
    world.server.On(kPath, {200, ListOf({2}), std::string("Wed, 16 Nov 1994 08:12:31 GMT")});

    bool called = false;
    manager->Request([&](engine::DateTime t) { called = true; stamp = t; }, [&] { ++failures; });
    // No frame has run since the call, so the callback must have come from within `Request`.
    EXPECT_TRUE(called);
    EXPECT_EQ(stamp, first);
    RunFramesUntil(world.rt(), [] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(world.server.hitCount(), 1u);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Cache(), ListOf({1}));
}

TEST_F(RequestDataManagerTest, CacheThatCannotBeWrittenCountsAsFailure) {
    // A file where the cache folder belongs.
    vorro_test::WriteFile(world.dataPath() / "Stage", "not a folder");
    // The answer itself is good, so the failure can only come from writing it.
    world.server.On(kPath, {200, ListOf({1}), std::string(kDate)});
    ASSERT_TRUE(RequestAndWait());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    // Not loaded: the next request goes to the network again.
    ASSERT_TRUE(RequestAndWait());
    EXPECT_EQ(world.server.hitCount(), 2u);
}

TEST_F(RequestDataManagerTest, UnusableCacheFallsBackToTheShippedList) {
    struct Case {
        const char* name;
        std::optional<std::string> cache;
    };
    // All but the first are stored through `SaveData`, which takes them without complaint; the
    // check of the content must therefore also happen on reading.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"garbage", std::string("\x01\x02 not json")},
        {"empty list", std::string(R"({"StageList": []})")},
        {"unknown scene", std::string(R"({"StageList": [{"GameType": "Gone", "StageFrameNo": 1, "LocationType": 0}]})")},
        // Lists an earlier build let into the cache.
        {"not a stage scene",
         std::string(R"({"StageList": [{"GameType": "Consent", "StageFrameNo": 1, "LocationType": 0}]})")},
        {"no such layout",
         std::string(R"({"StageList": [{"GameType": "VorroStage", "StageFrameNo": 999, "LocationType": 0}]})")},
    };
    for (const auto& c : cases) {
        // Clears what the case before left behind, so that "missing" really has no file; removing
        // a file that is not there is no error.
        std::filesystem::remove(RequestDataManager::GetFilePath());
        if (c.cache) {
            ASSERT_TRUE(manager->SaveData(*c.cache));
        }
        RequestData data = manager->GetRequestData();
        // Stops here on a wrong count, because the checks below read stage 24.
        ASSERT_EQ(data.Count(), ShippedStageCount()) << c.name;
        EXPECT_EQ(data.GetStageData(1).GameType, "VorroStage") << c.name;
        EXPECT_EQ(data.GetStageData(24).StageFrameNo, 24) << c.name;
    }

    // With the shipped list missing too there is nothing to play, said once, and no crash.
    std::filesystem::remove(world.assetPath() / "resources" / "Stage" / "StageList.json");
    // The cache still holds the last case's list with layout 999, so neither source can be used
    // now.
    Relaunch();
    engine::LogCapture log;
    RequestData data = manager->GetRequestData();
    EXPECT_EQ(data.Count(), 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Asking an empty list for a stage gives an entry with an empty scene name.
    EXPECT_EQ(data.GetStageData(1).GameType, "");
}

TEST_F(RequestDataManagerTest, AddressCarriesPackageSheetVersionAndMilliseconds) {
    struct Case {
        const char* identifier;
        const char* segment;
    };
    // Dots go, and so does each part named "dev", not only the last: "com.dev.game.dev" leaves
    // "com" and "game", which gives "comgame".
    for (auto [identifier, segment] : {Case{"x.y.z", "xyz"}, Case{"x.y.z.dev", "xyz"}, Case{"a.b.c.dev", "abc"},
                                       Case{"com.vorro.game", "comvorrogame"}, Case{"com.dev.game.dev", "comgame"}})
        EXPECT_EQ(RequestDataManager::PackageSegment(identifier), segment) << identifier;

    struct UrlCase {
        const char* base;
        int millisecond;
        const char* url;
    };
    // A base without a closing slash gets one. The milliseconds are not padded, so 7 gives
    // `nocache=7` and 0 gives `nocache=0`.
    for (auto [base, ms, url] : {UrlCase{"https://cdn.example/", 7, "https://cdn.example/abc/data_a1.2.0.json?nocache=7"},
                                 UrlCase{"https://cdn.example/v", 999, "https://cdn.example/v/abc/data_a1.2.0.json?nocache=999"},
                                 UrlCase{"https://cdn.example/", 0, "https://cdn.example/abc/data_a1.2.0.json?nocache=0"}}) {
        // Of this time only the milliseconds appear in the address.
        engine::DateTime now(2024, 5, 6, 23, 59, 59, ms, engine::DateTimeKind::Local);
        EXPECT_EQ(RequestDataManager::DownloadUrl(base, "a.b.c.dev", "a", "1.2.0", now), url);
    }
}

TEST_F(RequestDataManagerTest, DevelopmentIdentifierAndDevSheetReachTheSamePackageFolder) {
    world.developmentBuild = true;
    world.Relaunch();
    // Set after the relaunch, which makes a new application, and followed by `Launch()` alone: the
    // fixture's `Relaunch()` would replace the runtime and lose the identifier.
    world.rt().application().identifier = "com.vorro.game.dev";
    Launch();
    // No remote settings are placed here, so the "dev" in the address comes from the build flag
    // alone.
    world.server.On("/comvorrogame/data_dev1.2.0.json", {200, ListOf({2}), std::string(kDate)});
    ASSERT_TRUE(RequestAndWait());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(world.server.hits().at(0).path, "/comvorrogame/data_dev1.2.0.json");
}

// A remote sheet name that would climb out of the package folder is not used: the list is
// asked for on the default sheet, on the same server, and nothing else is requested.
TEST_F(RequestDataManagerTest, SheetThatIsNotAPlainNameAsksForTheDefaultSheet) {
    for (const char* sheet : {"../../../etc/passwd", "b/../../x", "b?x=", "%2e%2e%2fetc"}) {
        Relaunch();
        // The server outlives the launches and keeps its hits, so each round counts from where the
        // last one ended.
        size_t before = world.server.hitCount();
        world.LoadRemoteSettings(nlohmann::json{{"sheet_name", sheet}}.dump());
        // Only the default address has an answer; a request for any other list would fail and
        // leave `successes` at 0.
        world.server.On(kPath, {200, ListOf({2}), std::string(kDate)});
        ASSERT_TRUE(RequestAndWait()) << sheet;
        EXPECT_EQ(successes, 1) << sheet;
        auto hits = world.server.hits();
        ASSERT_EQ(hits.size(), before + 2) << sheet;  // the settings, then the list
        EXPECT_EQ(hits[before].path, "/remote-settings");
        EXPECT_EQ(hits.back().path, kPath) << sheet;
    }
}

TEST_F(RequestDataManagerTest, SheetComesFromTheRemoteSettings) {
    // Loaded after the fixture has placed the request manager, yet the address uses "b": the sheet
    // is looked up for the request, not when the manager is placed. The settings must have loaded
    // by then.
    world.LoadRemoteSettings(R"({"sheet_name": "b"})");
    world.server.On("/comvorrogame/data_b1.2.0.json", {200, ListOf({2}), std::string(kDate)});
    ASSERT_TRUE(RequestAndWait());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(world.server.hits().back().path, "/comvorrogame/data_b1.2.0.json");
}

}  // namespace
}  // namespace App::Core
