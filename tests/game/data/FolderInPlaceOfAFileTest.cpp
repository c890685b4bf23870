// A folder where the game reads one of its files (left by a tool, a bad restore or a typo in
// VORRO_APP_CONFIG): each reader takes it as an unreadable file, says so in one line and goes on
// with its fall-back, and the program starts and plays.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/AppConfigReader.h"
#include "game/data/RequestDataManager.h"
#include "tests/app/PlayerRun.h"
#include "tests/game/data/RemoteSettingsWorld.h"

namespace App::Core {
namespace {

namespace fs = std::filesystem;
using vorro_test::RunFramesUntil;

int LinesNaming(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The length of the list the game ships.
int ShippedStageCount() {
    std::ifstream in(std::string(VORRO_ASSET_DIR) + "/resources/Stage/StageList.json");
    const auto list = nlohmann::json::parse(in, nullptr, false);
    return list.is_object() && list.contains("StageList") ? static_cast<int>(list["StageList"].size()) : -1;
}

struct ReaderCase {
    const char* name;
    // Makes the folder (and whatever else the case needs) and answers its path.
    std::function<fs::path(vorro_test::ManagersWorld&)> place;
    // Runs the reader; true when it went on with its fall-back.
    std::function<bool(vorro_test::ManagersWorld&)> read;
};

const ReaderCase kReaders[] = {
    {"stage list cache",
     [](auto& world) { return world.dataPath() / "Stage" / "data.json"; },
     [](auto& world) {
         auto* manager = world.template AddManager<RequestDataManager>("RequestData");
         return manager->GetRequestData().Count() == ShippedStageCount();
     }},
    {"remote settings cache",
     [](auto& world) { return world.dataPath() / "RemoteConfig" / "config.json"; },
     [](auto& world) {
         world.server.On("/remote-settings", {503, ""});
         auto* settings = world.template AddManager<RemoteSettingsManager>("RemoteSettings");
         settings->Setup();
         return RunFramesUntil(world.rt(), [&] { return settings->Loaded(); }) && settings->GetShowSkipCount() == 999;
     }},
    {"VORRO_APP_CONFIG",
     [](auto& world) {
         auto folder = world.config.path() / "deployment";
         world.env.Set("VORRO_APP_CONFIG", folder.string());
         return folder;
     },
     [](auto&) { return ZoLib::AppConfigReader::Load().LaunchSceneName == "SplashScene"; }},
    {"configuration folder",
     [](auto& world) { return world.config.path() / "xdg" / "vorro" / "AppConfig.json"; },
     [](auto&) { return ZoLib::AppConfigReader::Load().LaunchSceneName == "SplashScene"; }},
};

TEST(FolderInPlaceOfAFile, EachReaderSaysSoOnceAndFallsBack) {
    for (const auto& c : kReaders) {
        vorro_test::ManagersWorld world;
        fs::path folder = c.place(world);
        fs::create_directories(folder / "inside");
        engine::LogCapture log;
        bool fellBack = false;
        EXPECT_NO_THROW(fellBack = c.read(world)) << c.name;
        EXPECT_TRUE(fellBack) << c.name;
        EXPECT_EQ(LinesNaming(log, folder.string()), 1) << c.name;
        EXPECT_EQ(LinesNaming(log, "it is a folder"), 1) << c.name;
        // The folder and what is in it are left alone.
        EXPECT_TRUE(fs::is_directory(folder / "inside")) << c.name;
    }
}

TEST(FolderInPlaceOfAFile, ADownloadedListCannotReplaceTheFolderAndTheShippedListPlays) {
    vorro_test::ManagersWorld world;
    world.env.Set(RequestDataManager::kBaseUrlVariable, world.server.BaseUrl());
    fs::create_directories(world.dataPath() / "Stage" / "data.json");
    world.server.On("/comvorrogame/data_a1.2.0.json",
                    {200, R"({"StageList": [{"GameType": "VorroStage", "StageFrameNo": 4, "LocationType": 0}]})"});
    auto* manager = world.AddManager<RequestDataManager>("RequestData");
    int successes = 0, failures = 0;
    engine::LogCapture log;
    manager->Request([&](engine::DateTime) { ++successes; }, [&] { ++failures; });
    ASSERT_TRUE(RunFramesUntil(world.rt(), [&] { return successes + failures > 0; }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(fs::is_directory(world.dataPath() / "Stage" / "data.json"));
    EXPECT_EQ(manager->GetRequestData().GetStageData(1).StageFrameNo, 1);
}

// The program itself, offline, with each folder in place: it starts, reaches the first stage
// and ends normally (it used to stop at once with an uncaught "Is a directory").
TEST(FolderInPlaceOfAFile, TheProgramStartsAndPlaysTheFirstStage) {
    struct Case {
        const char* name;
        const char* folder;  // under the run's folder
        const char* environment;
    };
    for (const auto& c : {Case{"stage list cache", "data/Stage/data.json", ""},
                          Case{"remote settings cache", "data/RemoteConfig/config.json", ""},
                          Case{"VORRO_APP_CONFIG", "deployment", "VORRO_APP_CONFIG=deployment "},
                          Case{"configuration folder", "xdg/vorro/AppConfig.json", ""}}) {
        vorro_test::PlayerRun run;
        fs::create_directories(run.dir / c.folder);
        std::string environment = "env -u VORRO_APP_CONFIG -u VORRO_CONTENT_URL -u VORRO_REMOTE_SETTINGS_URL "
                                  "VORRO_TRACKING_SERVER=http://127.0.0.1:9 XDG_CONFIG_HOME=xdg " +
                                  std::string(c.environment);
        auto r = run.Run("--headless --renderer null --dev --frames 400 --trace trace.jsonl", environment);
        EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
        EXPECT_TRUE(r.HasEvent("stage_ready", "stage", 1)) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find("it is a folder"), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_EQ(r.output.find("Is a directory"), std::string::npos) << c.name << "\n" << r.output;
    }
}

}  // namespace
}  // namespace App::Core
