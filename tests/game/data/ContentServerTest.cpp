// The development content server, run in the test process on the shipped content, against
// the game's own download and settings code.
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"
#include "game/data/RemoteSettingsManager.h"
#include "game/data/RequestDataManager.h"
#include "tests/game/data/RemoteSettingsWorld.h"

namespace App::Core {
namespace {

using vorro_test::RunFramesUntil;

// Runs the server on its own thread while the test thread drives the engine's frames. The
// constructor returns once the server reports that it is running, so a test can send requests at
// once.
class ContentServerTest : public ::testing::Test {
protected:
    // Options() is static because it is called while the members are still being constructed.
    ContentServerTest() : server(Options()) {
        // Binding comes before the thread starts and before the URLs are read below. A failed bind
        // leaves port at 0, which the first test checks.
        port = server.Bind(0).value_or(0);
        thread = std::thread([this] { server.Listen(); });
        while (!server.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.env.Set(RequestDataManager::kBaseUrlVariable, server.BaseUrl());
        vorro_platform::RemoteConfigService::Current().set_settingsUrl(server.RemoteSettingsUrl());
    }
    ~ContentServerTest() override {
        // The order matters: the runtime goes first, while the server can still answer, then
        // Stop() lets Listen() return, and only then can join() finish. Destroying a thread that
        // is still joinable would terminate the process.
        world.runtime.reset();
        server.Stop();
        thread.join();
    }
    static vorro_tools::ContentServer::Options Options() {
        vorro_tools::ContentServer::Options options;
        options.contentDir = vorro_test::kShippedAssets / "content";
        return options;
    }

    // A GET through the engine's web requests; the finished request.
    std::unique_ptr<engine::WebRequest> Get(const std::string& path) {
        // The path is appended directly to BaseUrl(), so callers pass it without a leading slash.
        auto request = engine::WebRequest::Get(server.BaseUrl() + path);
        request->Send();
        // The request advances as frames run. The outcome of the wait is not checked here, so
        // callers judge the request by its result or response code.
        RunFramesUntil(world.rt(), [&] { return request->isDone(); });
        return request;
    }

    vorro_test::ManagersWorld world;
    vorro_tools::ContentServer server;
    int port = 0;
    std::thread thread;
};

TEST_F(ContentServerTest, ServesThePlayableStageListForAnySheetAndVersion) {
    ASSERT_GT(port, 0);
    auto* manager = world.AddManager<RequestDataManager>("RequestData");
    int successes = 0, failures = 0;
    manager->Request([&](engine::DateTime) { ++successes; }, [&] { ++failures; });
    // Waits for either callback, so a failure ends the wait as well and shows up in the count
    // below.
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return successes + failures > 0; }));
    EXPECT_EQ(successes, 1);
    RequestData data = manager->GetRequestData();
    auto shipped = RequestData::Parse(vorro_test::ReadFile(vorro_test::kShippedAssets / "content" / "stages" / "default.json"));
    ASSERT_TRUE(shipped);
    EXPECT_GE(data.Count(), 24);
    EXPECT_EQ(data.Count(), shipped->Count());
    // Compares the saved download with the shipped file as text, which is stricter than the equal
    // stage counts above.
    EXPECT_EQ(vorro_test::ReadFile(RequestDataManager::GetFilePath()),
              vorro_test::ReadFile(vorro_test::kShippedAssets / "content" / "stages" / "default.json"));

    // Folder, sheet and version differ, and one path carries a query, yet each must yield a list
    // that parses.
    for (const char* path : {"comvorrogame/data_dev1.0.0.json?nocache=3", "other/data_b2.5.1.json"}) {
        auto request = Get(path);
        EXPECT_EQ(request->result(), engine::WebRequest::Result::Success) << path;
        EXPECT_TRUE(RequestData::Parse(request->text())) << path;
        EXPECT_TRUE(request->GetResponseHeader("Date")) << path;
    }
    // Near misses must give 404: a wrong extension, a name without a version, a path that climbs
    // with "..", and the stage file's real location under the content folder.
    for (const char* path : {"comvorrogame/data_a1.0.0.txt", "a/b/data_a.json", "comvorrogame/../stages/default.json",
                             "stages/default.json"}) {
        EXPECT_EQ(Get(path)->responseCode(), 404) << path;
    }
}

TEST_F(ContentServerTest, AnswersTheTrackingStatusRequest) {
    auto request = Get("apps/tracking/?nocache=512");
    ASSERT_EQ(request->result(), engine::WebRequest::Result::Success);
    auto answer = nlohmann::json::parse(request->text());
    // contains() comes first, so a missing field fails the check before it is indexed.
    for (const char* field : {"country_code", "state_name", "city_name", "postal_code", "message"})
        EXPECT_TRUE(answer.contains(field) && answer[field].is_string()) << field;
    auto message = answer["message"].get<std::string>();
    for (const char* placeholder : {"%D_NAME%", "%P_LINK%", "%T_LINK%"})
        EXPECT_NE(message.find(placeholder), std::string::npos) << placeholder;

    // This variant is read from disk, not requested from the server; its message must be present
    // and empty.
    auto quiet = vorro_test::ReadFile(vorro_test::kShippedAssets / "content" / "tracking" / "no-consent.json");
    EXPECT_EQ(nlohmann::json::parse(quiet)["message"], "");
}

TEST_F(ContentServerTest, ServesTheRemoteSettings) {
    auto* settings = world.AddManager<RemoteSettingsManager>("RemoteSettings");
    settings->Setup();
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return settings->Loaded(); }));
    // Expected values come from the shipped file, so editing the settings there needs no change
    // here.
    auto served = nlohmann::json::parse(
        vorro_test::ReadFile(vorro_test::kShippedAssets / "content" / "settings" / "default.json"));
    EXPECT_EQ(settings->GetShowSkipCount(), served["show_skip_count"].get<int>());
    EXPECT_EQ(settings->GetTestName(), served["test_name"].get<std::string>());
    EXPECT_EQ(settings->GetSheetName(), served["sheet_name"].get<std::string>());
}

}  // namespace
}  // namespace App::Core
