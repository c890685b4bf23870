/*
 * Runs the remote configuration service against a local scripted server and checks which values
 * the game sees after good, bad, late and missing answers. A test names the environment, starts a
 * fetch and runs frames until the completion event arrives, since answers are delivered during
 * frames and not inside the call. A good answer replaces the held values and the cache file, while
 * a refused one leaves both alone. Launch() restarts the runtime on the same folder, so the cache
 * is what carries values from one launch to the next.
 */
#include "platform/remoteconfig/RemoteConfigService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/platform/ScriptedServer.h"

namespace vorro_platform {
namespace {

using Service = RemoteConfigService;
using vorro_test::RunFramesUntil;
using vorro_test::ScriptedServer;

constexpr const char* kEnvironment = "11111111-2222-3333-4444-555555555555";

// The server and the folder are declared before the runtime, so they outlive it and a fetch still
// running at the end does not lose them first.
class RemoteConfigServiceTest : public ::testing::Test {
protected:
    RemoteConfigServiceTest() { Launch(); }

    // A new launch on the same data folder.
    void Launch() {
        // The old runtime is destroyed before the next is built, so two never exist together, as
        // with a real restart.
        runtime.reset();
        responses.clear();
        runtime.emplace();
        runtime->SetFixedFrameTime(1.0f / 60.0f);
        engine::Application::set_persistentDataPath(data.path().string());
        // Address and listener belong to a launch and are set again on the new service. The
        // environment is left out, so each test chooses when it becomes known.
        service().set_settingsUrl(server.Url("/remote-settings"));
        subscription = service().FetchCompleted().Add([this](const Service::FetchResponse& r) { responses.push_back(r); });
    }
    Service& service() { return Service::Current(); }
    // Read in binary so that two copies can be compared byte by byte. A missing file gives an
    // empty string.
    std::string ReadKept() {
        std::ifstream in(service().cacheFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Waits for one answer more than there were before, so it also works after earlier fetches.
    // True means only that an answer came, which may be a failure.
    bool Fetch() {
        size_t answersBefore = responses.size();
        service().FetchConfigs({{"DlVersion", "1.0.0"}}, {});
        return RunFramesUntil(*runtime, [&] { return responses.size() > answersBefore; });
    }

    ScriptedServer server;
    vorro_test::TempFolder data;
    std::optional<engine::Runtime> runtime;
    std::vector<Service::FetchResponse> responses;
    int subscription = 0;
};

TEST_F(RemoteConfigServiceTest, FetchSendsEnvironmentAndAttributesAndAnswersTypedValues) {
    server.On("/remote-settings", {200, R"({"show_skip_count": 2, "sheet_name": "b", "ratio": 0.25, "on": true,
                                          "huge": 99999999999, "text_number": "7"})"});
    service().SetEnvironmentID(kEnvironment);
    // Nothing has been fetched or cached yet, so the caller's default comes back.
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 999);
    ASSERT_TRUE(Fetch());

    ASSERT_EQ(server.hitCount(), 1u);
    auto sent = nlohmann::json::parse(server.hits()[0].body);
    EXPECT_EQ(server.hits()[0].method, "POST");
    EXPECT_EQ(sent["environmentId"], kEnvironment);
    EXPECT_EQ(sent["userAttributes"], nlohmann::json({{"DlVersion", "1.0.0"}}));
    // An empty attribute list is sent as an empty object, not as null or left out.
    EXPECT_EQ(sent["appAttributes"], nlohmann::json::object());

    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].status, Service::ConfigRequestStatus::Success);
    EXPECT_EQ(responses[0].origin, Service::ConfigOrigin::Remote);
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 2);
    EXPECT_EQ(service().GetString("sheet_name", "a"), "b");
    EXPECT_FLOAT_EQ(service().GetFloat("ratio", 1.0f), 0.25f);
    EXPECT_TRUE(service().GetBool("on", false));
    // Missing keys, values of another type and integers out of range give the caller's default.
    EXPECT_EQ(service().GetInt("missing", 5), 5);
    EXPECT_EQ(service().GetInt("sheet_name", 5), 5);
    // Values are not converted: the text "7" does not become 7, and 0.25 below is not cut to 0.
    EXPECT_EQ(service().GetInt("text_number", 5), 5);
    EXPECT_EQ(service().GetInt("ratio", 5), 5);
    // 99999999999 is beyond the largest 32-bit integer, 2147483647, and must give the default
    // instead of a wrapped number.
    EXPECT_EQ(service().GetInt("huge", 5), 5);
    EXPECT_EQ(service().GetString("show_skip_count", "x"), "x");
    EXPECT_EQ(service().fetchesInFlight(), 0u);
}

TEST_F(RemoteConfigServiceTest, EveryFetchEndsWithOneEventAndAFailureKeepsTheHeldValues) {
    service().SetEnvironmentID(kEnvironment);
    server.On("/remote-settings", {200, R"({"show_skip_count": 4})"});
    // Puts 4 in memory and in the cache. Several of the refused bodies below carry 1, so a value
    // taken from one of them would show.
    ASSERT_TRUE(Fetch());

    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
    };
    // The answers fail at different stages: the status code, the JSON syntax, the type of the
    // root, a number above the double range of about 1.8e308, and the depth of nesting.
    const Case cases[] = {
        {"server error", {500, R"({"show_skip_count": 1})"}},
        {"not found", {404, ""}},
        {"captive portal page", {200, "<html>sign in</html>"}},
        {"truncated", {200, R"({"show_skip_count": 1)"}},
        {"not an object", {200, "[1, 2, 3]"}},
        {"number beyond a double", {200, R"({"show_skip_count": 1e400})"}},
        // Under the 1 MB limit, and deep enough to overflow the stack of any copy of it.
        {"nested 130,000 deep", {200, R"({"show_skip_count": 1, "x": )" + std::string(130000, '[') +
                                          std::string(130000, ']') + "}"}},
    };
    const std::string kept = ReadKept();
    // Makes sure that the cache really holds the good answer; otherwise the comparisons in the
    // loop could pass on two empty strings.
    ASSERT_NE(kept.find("\"show_skip_count\": 4"), std::string::npos) << kept;
    for (const auto& c : cases) {
        server.On("/remote-settings", c.reply);
        size_t before = responses.size();
        ASSERT_TRUE(Fetch()) << c.name;
        // The condition is never true, so frames run for the full 30 ms and a second event for the
        // same fetch would be seen by the next check.
        RunFramesUntil(*runtime, [] { return false; }, std::chrono::milliseconds(30));
        ASSERT_EQ(responses.size(), before + 1) << c.name;
        EXPECT_EQ(responses.back().status, Service::ConfigRequestStatus::Failed) << c.name;
        EXPECT_FALSE(responses.back().error.empty()) << c.name;
        EXPECT_EQ(service().GetInt("show_skip_count", 999), 4) << c.name;
        EXPECT_EQ(ReadKept(), kept) << c.name << ": the kept copy is never replaced by a refused answer";
    }
}

TEST_F(RemoteConfigServiceTest, AnAnswerAfterTheRunWentOnIsKeptForTheNextLaunchOnly) {
    service().SetEnvironmentID(kEnvironment);
    server.On("/remote-settings", {200, R"({"show_skip_count": 4})"});
    ASSERT_TRUE(Fetch());

    // The last argument holds the reply back until Release(), which lets the test act while the
    // fetch is in flight.
    server.On("/remote-settings", {200, R"({"show_skip_count": 7})", std::nullopt, true});
    size_t before = responses.size();
    service().FetchConfigs({}, {});
    RunFramesUntil(*runtime, [] { return false; }, std::chrono::milliseconds(50));
    // Comes after the fetch has started and before its answer, the order that makes the answer
    // count for the next launch only.
    service().KeepHeldValuesForThisRun();
    server.Release();
    ASSERT_TRUE(RunFramesUntil(*runtime, [&] { return responses.size() > before; }));
    EXPECT_EQ(responses.back().status, Service::ConfigRequestStatus::Success);
    // The fetch reports success, yet the run keeps 4 and not the 7 just received.
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 4);
    EXPECT_EQ(service().origin(), Service::ConfigOrigin::Remote);

    // A fetch started afterwards is the run's own again.
    server.On("/remote-settings", {200, R"({"show_skip_count": 8})"});
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 8);
    server.On("/remote-settings", {200, R"({"show_skip_count": 7})", std::nullopt, true});
    before = responses.size();
    // Here no frame runs between the fetch and the call, so the rule must hold from the moment the
    // fetch is started.
    service().FetchConfigs({}, {});
    service().KeepHeldValuesForThisRun();
    server.Release();
    ASSERT_TRUE(RunFramesUntil(*runtime, [&] { return responses.size() > before; }));

    Launch();
    service().SetEnvironmentID(kEnvironment);
    EXPECT_EQ(service().origin(), Service::ConfigOrigin::Cached);
    // The run had been using 8, but the late 7 was the last good answer written, so it is what the
    // next launch finds.
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 7);
}

TEST_F(RemoteConfigServiceTest, UnreachableOrUnsetAddressStillCompletesOnALaterFrame) {
    service().SetEnvironmentID(kEnvironment);
    // The first address is meant to refuse the connection and the second is empty, so no request
    // can be sent. Both must end in the same kind of event.
    for (std::string url : {std::string("http://127.0.0.1:1/remote-settings"), std::string()}) {
        service().set_settingsUrl(url);
        size_t before = responses.size();
        service().FetchConfigs({}, {});
        // A caller may rely on FetchConfigs returning before its listener runs.
        EXPECT_EQ(responses.size(), before) << "raised inside the call for '" << url << "'";
        ASSERT_TRUE(RunFramesUntil(*runtime, [&] { return responses.size() > before; })) << url;
        EXPECT_EQ(responses.back().status, Service::ConfigRequestStatus::Failed);
        // No fetch has succeeded and no cache exists, so the held values are still the defaults.
        EXPECT_EQ(responses.back().origin, Service::ConfigOrigin::Default);
    }
}

TEST_F(RemoteConfigServiceTest, StalledFetchEndsAtTheServicesOwnTimeOut) {
    service().SetEnvironmentID(kEnvironment);
    // Far shorter than the wait in Fetch(), so the event comes from the service giving up on the
    // held reply.
    service().set_timeoutMs(200);
    server.On("/remote-settings", {200, R"({"show_skip_count": 1})", std::nullopt, true});
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(responses[0].status, Service::ConfigRequestStatus::Failed);
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 999);
    // Released only after the checks, so the failure cannot have come from an answer.
    server.Release();
}

TEST_F(RemoteConfigServiceTest, LastGoodConfigurationIsHeldAtTheNextLaunchOfTheSameEnvironment) {
    service().SetEnvironmentID(kEnvironment);
    server.On("/remote-settings", {200, R"({"show_skip_count": 6})"});
    ASSERT_TRUE(Fetch());

    Launch();
    // The cache is not used until SetEnvironmentID says whose values are wanted.
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 999) << "held before the environment is known";
    service().SetEnvironmentID(kEnvironment);
    EXPECT_EQ(service().origin(), Service::ConfigOrigin::Cached);
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 6);

    // A failed fetch keeps the cached values and says where they came from.
    server.On("/remote-settings", {503, ""});
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(responses.back().origin, Service::ConfigOrigin::Cached);
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 6);

    // Another environment does not see them; the identifier itself is not written down.
    service().SetEnvironmentID("99999999-2222-3333-4444-555555555555");
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 999);
    std::string cache = [&] {
        std::ifstream in(service().cacheFile());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // The file itself survives the change of environment; its values are merely not offered to the
    // other one.
    EXPECT_NE(cache.find("show_skip_count"), std::string::npos);
    EXPECT_EQ(cache.find(kEnvironment), std::string::npos);
}

TEST_F(RemoteConfigServiceTest, UnreadableCacheIsIgnored) {
    std::filesystem::create_directories(data.path() / "RemoteConfig");
    // Written before SetEnvironmentID, because that call is what reads the cache.
    std::ofstream(data.path() / "RemoteConfig" / "config.json") << "{ half";
    engine::LogCapture log;
    service().SetEnvironmentID(kEnvironment);
    EXPECT_EQ(service().origin(), Service::ConfigOrigin::Default);
    EXPECT_EQ(service().GetInt("show_skip_count", 999), 999);
    EXPECT_TRUE(log.Contains("not a saved configuration"));
}

}  // namespace
}  // namespace vorro_platform
