// The vorro program against a content server on 127.0.0.1 that serves stage lists and remote
// settings no release should carry: the game still reaches its first stage on the stage scene,
// and what it refuses never reaches the cache.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/PlayerRun.h"
#include "tests/platform/ScriptedServer.h"

namespace {

namespace fs = std::filesystem;
using vorro_test::PlayerRun;
using vorro_test::RunResult;
using vorro_test::ScriptedServer;

std::string Version() {
    PlayerRun run;
    auto r = run.Run("--version");
    std::string out = r.output.substr(r.output.find(' ') + 1);
    return out.substr(0, out.find_first_of("\r\n"));
}

// The entry of stage 1, then a good one.
std::string List(const std::string& scene, long long frame) {
    return nlohmann::json{{"StageList", {{{"GameType", scene}, {"StageFrameNo", frame}, {"LocationType", 0}},
                                         {{"GameType", "VorroStage"}, {"StageFrameNo", 2}, {"LocationType", 1}}}}}
        .dump();
}

class ServedStageList : public ::testing::Test {
protected:
    ServedStageList() : listPath("/comvorrogame/data_a" + Version() + ".json") {
        server.On("/remote-settings", {200, "{}"});
    }

    RunResult Launch() const {
        std::string environment = "env -u VORRO_APP_CONFIG XDG_CONFIG_HOME=xdg VORRO_TRACKING_SERVER=http://127.0.0.1:9 "
                                  "VORRO_CONTENT_URL=" + server.BaseUrl() +
                                  " VORRO_REMOTE_SETTINGS_URL=" + server.Url("/remote-settings") + " ";
        return run.Run("--headless --renderer null --frames 400 --trace trace.jsonl", environment);
    }
    fs::path CacheFile() const { return run.dir / "data" / "Stage" / "data.json"; }

    // The first stage was made ready, and every stage scene loaded was the stage scene.
    static void ExpectFirstStageOnTheStageScene(const RunResult& r, const std::string& name) {
        EXPECT_EQ(r.exitCode, 0) << name << "\n" << r.output;
        EXPECT_TRUE(r.HasEvent("stage_ready", "stage", 1)) << name;
        int plays = 0;
        for (const auto& line : r.trace)
            if (line.value("event", "") == "play_stage") {
                EXPECT_EQ(line["scene"], "VorroStage") << name;
                ++plays;
            }
        EXPECT_GT(plays, 0) << name;
    }

    ScriptedServer server;
    const std::string listPath;
    PlayerRun run;
};

// Each scene of the game that is not a stage scene, and layouts that do not exist, before a
// good entry: the list is refused whole, the shipped list plays and nothing is cached.
TEST_F(ServedStageList, AListWithAnEntryThatIsNotAStageIsRefusedAndNeverCached) {
    struct Case {
        const char* scene;
        long long frame;
    };
    for (auto [scene, frame] : {Case{"RootPlayScene", 1}, Case{"Root", 1}, Case{"SplashScene", 1}, Case{"Consent", 1},
                                Case{"Demo", 1}, Case{"Walkers", 1}, Case{"VorroStage", 999},
                                Case{"VorroStage", 2147483647}}) {
        std::string name = std::string(scene) + " " + std::to_string(frame);
        fs::remove_all(run.dir / "data");
        server.On(listPath, {200, List(scene, frame)});
        auto r = Launch();
        ExpectFirstStageOnTheStageScene(r, name);
        EXPECT_FALSE(fs::exists(CacheFile())) << name;
    }
}

TEST_F(ServedStageList, ARefusedListLeavesTheLastGoodListInTheCache) {
    const std::string good = List("VorroStage", 5);
    server.On(listPath, {200, good});
    ExpectFirstStageOnTheStageScene(Launch(), "good list");
    ASSERT_EQ(PlayerRun::Read(CacheFile().string()), good);

    server.On(listPath, {200, List("RootPlayScene", 1)});
    ExpectFirstStageOnTheStageScene(Launch(), "refused list");
    EXPECT_EQ(PlayerRun::Read(CacheFile().string()), good);
}

// A remote sheet name that climbs out of the package folder: the list is asked for on the
// default sheet and no other address is requested.
TEST_F(ServedStageList, ASheetNameThatIsNotAPlainNameAsksForTheDefaultSheet) {
    server.On("/remote-settings", {200, R"({"sheet_name": "../../../etc/passwd"})"});
    server.On(listPath, {200, List("VorroStage", 3)});
    auto r = Launch();
    ExpectFirstStageOnTheStageScene(r, "sheet");
    std::vector<std::string> paths;
    for (const auto& hit : server.hits())
        if (hit.path != "/remote-settings") paths.push_back(hit.path);
    EXPECT_EQ(paths, std::vector<std::string>{listPath});
}

}  // namespace
