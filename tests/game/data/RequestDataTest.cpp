/*
 * Checks how a stage list in JSON becomes a RequestData and which lists are turned down. A typical
 * test builds a text, hands it to RequestData::Parse and then reads stages back through
 * GetStageData or looks at the message left in the problem string. Parse depends on the asset
 * folder as well as on the text, because the scene and the layout named by an entry must exist
 * there. A test that needs more scenes or layouts therefore writes them under the DataWorld first
 * and calls Restart before parsing.
 */
#include "game/data/RequestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "tests/game/data/DataTestSupport.h"

namespace App::Core {
namespace {

class RequestDataTest : public ::testing::Test {
protected:
    // gtest constructs one fixture object per test, so each test works on a world of its own and
    // adds its files under assetPath().
    vorro_test::DataWorld world;  // knows the scene "VorroStage"
};

// Entry i gets StageFrameNo i + 1 and LocationType i % 6, so both values tell which entry came
// back: entry 14 carries frame 15 and location 2. Valid locations run from 0 to 5, so the
// remainder keeps a list of any length in range.
std::string ListOf(int count) {
    // Started as an explicit array, so a count of 0 would give [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"GameType", "VorroStage"}, {"StageFrameNo", i + 1}, {"LocationType", i % 6}});
    return nlohmann::json{{"StageList", list}}.dump();
}

TEST_F(RequestDataTest, StageNumbersWrapOntoTheList) {
    // Layouts for every one of the 30 entries, whatever the game ships.
    for (int n = 1; n <= 30; ++n) {
        // Parse refuses an entry whose layout is absent, so a list of 30 needs Stage1 to Stage30
        // on disk. Layouts already there are kept as they are.
        const auto layout = world.assetPath() / "resources" / "Stages" / ("Stage" + std::to_string(n) + ".prefab.json");
        if (!std::filesystem::exists(layout)) vorro_test::WriteFile(layout, R"({"name": "Stage)" + std::to_string(n) + R"("})");
    }
    // Has to follow the writes, so that the parse below runs against the completed folder.
    world.Restart();
    auto data = RequestData::Parse(ListOf(30));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->Count(), 30);
    struct Case {
        int stageNo;
        int entry;
    };
    // Stage numbers count from 1 and entries from 0. Past the end they wrap: stage 45 gives (45 -
    // 1) % 30 = 14 and stage 61 gives 60 % 30 = 0, while stage 30 is the last one reached without
    // wrapping. Numbers below 1 do not wrap backwards but land on entry 0; a backward wrap would
    // send -4 to entry 25.
    for (auto [stageNo, entry] : {Case{1, 0}, Case{31, 0}, Case{30, 29}, Case{0, 0}, Case{-4, 0}, Case{2, 1},
                                  Case{61, 0}, Case{45, 14}}) {
        StageData stage = data->GetStageData(stageNo);
        EXPECT_EQ(stage.StageFrameNo, entry + 1) << "stage " << stageNo;
        EXPECT_EQ(stage.GameType, "VorroStage");
        EXPECT_EQ(static_cast<int>(stage.GetLocationType()), entry % 6) << "stage " << stageNo;
    }
}

TEST_F(RequestDataTest, ReadsTheDocumentAndIgnoresExtraKeys) {
    // Unknown keys sit at both levels, Version beside the list and Note inside the entry. Location
    // 5 is the highest value accepted, since 6 is refused in the next test.
    auto data = RequestData::Parse(R"({"Version": 3, "StageList": [
        {"GameType": "VorroStage", "StageFrameNo": 12, "LocationType": 5, "Note": "hard"}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Count(), 1);
    EXPECT_EQ(data->GetStageData(1).StageFrameNo, 12);
    EXPECT_EQ(data->GetStageData(1).GetLocationType(), Define::kLocation::Dot);
}

TEST_F(RequestDataTest, RejectsWhatIsNotAPlayableStageList) {
    // Wraps the fields as the single entry of a list, so a case differs from a playable list only
    // in the fields it spells out.
    auto entry = [](const std::string& fields) { return R"({"StageList": [{)" + fields + "}]}"; };
    const std::string good = R"("GameType": "VorroStage", "StageFrameNo": 1, "LocationType": 0)";
    struct Case {
        const char* name;
        std::string text;
        // A part of the expected message, searched for as a substring; a short one such as a key
        // name pins down which field was blamed and leaves the wording free.
        const char* reason;
    };
    // In the 1e400 case the wrapper puts 16 characters before the fields and the fields 42 more
    // before the number, so it starts at offset 58 counted from 0, which is column 59 counted from
    // 1. A change to the wrapper or to the spacing of the keys moves both. The truncated case cuts
    // the text inside its first entry. 9999999999 does not fit a 32-bit int, whereas 2147483647
    // does and fails only because no such layout exists.
    const Case cases[] = {
        {"empty body", "", "not JSON"},
        {"html", "<html><body>Sign in to the network</body></html>", "not JSON"},
        {"truncated", ListOf(3).substr(0, 40), "not JSON"},
        {"number beyond a double", entry(R"("GameType": "VorroStage", "StageFrameNo": 1e400, "LocationType": 0)"),
         "not JSON: malformed JSON at byte 58 (line 1, column 59)"},
        {"nested 100,000 deep", R"({"StageList": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than"},
        {"array", "[]", "not a JSON object"},
        {"no list", R"({"Stages": []})", "StageList"},
        {"list not an array", R"({"StageList": {}})", "StageList"},
        {"empty list", R"({"StageList": []})", "empty"},
        {"entry not an object", R"({"StageList": [3]})", "StageList[0]"},
        {"unknown scene", entry(R"("GameType": "NoSuchStage", "StageFrameNo": 1, "LocationType": 0)"), "NoSuchStage"},
        {"scene as a path", entry(R"("GameType": "../scenes/VorroStage", "StageFrameNo": 1, "LocationType": 0)"),
         "GameType"},
        {"scene file name", entry(R"("GameType": "VorroStage.scene.json", "StageFrameNo": 1, "LocationType": 0)"),
         "GameType"},
        {"no scene", entry(R"("StageFrameNo": 1, "LocationType": 0)"), "GameType"},
        {"scene a number", entry(R"("GameType": 4, "StageFrameNo": 1, "LocationType": 0)"), "GameType"},
        {"empty scene", entry(R"("GameType": "", "StageFrameNo": 1, "LocationType": 0)"), "GameType"},
        {"frame zero", entry(R"("GameType": "VorroStage", "StageFrameNo": 0, "LocationType": 0)"), "StageFrameNo"},
        {"frame text", entry(R"("GameType": "VorroStage", "StageFrameNo": "2", "LocationType": 0)"), "StageFrameNo"},
        {"frame fraction", entry(R"("GameType": "VorroStage", "StageFrameNo": 2.5, "LocationType": 0)"), "StageFrameNo"},
        {"frame huge", entry(R"("GameType": "VorroStage", "StageFrameNo": 9999999999, "LocationType": 0)"),
         "StageFrameNo"},
        {"no frame", entry(R"("GameType": "VorroStage", "LocationType": 0)"), "StageFrameNo"},
        {"location past Dot", entry(R"("GameType": "VorroStage", "StageFrameNo": 1, "LocationType": 6)"), "LocationType"},
        {"location negative", entry(R"("GameType": "VorroStage", "StageFrameNo": 1, "LocationType": -1)"),
         "LocationType"},
        {"no location", entry(R"("GameType": "VorroStage", "StageFrameNo": 1)"), "LocationType"},
        {"layout past the shipped ones", entry(R"("GameType": "VorroStage", "StageFrameNo": 500, "LocationType": 0)"),
         "StageFrameNo 500 names no stage layout (\"Stages/Stage500\")"},
        {"layout 999", entry(R"("GameType": "VorroStage", "StageFrameNo": 999, "LocationType": 0)"),
         "StageFrameNo 999 names no stage layout"},
        {"largest layout number", entry(R"("GameType": "VorroStage", "StageFrameNo": 2147483647, "LocationType": 0)"),
         "StageFrameNo 2147483647 names no stage layout"},
        {"one bad entry among good ones",
         R"({"StageList": [{)" + good + "}, {" + good + R"(}, {"GameType": "Root", "StageFrameNo": 2, "LocationType": 0}]})",
         "StageList[2].GameType \"Root\" is not a stage scene"},
    };
    // The control case: the unchanged fields parse, so the refusals below come from what each case
    // alters and not from the wrapper or the world.
    ASSERT_TRUE(RequestData::Parse(entry(good)));
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(RequestData::Parse(c.text, &problem)) << c.name;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
    }
}

// Every other scene of the game loads without a stage play controller, so the play scene would
// wait for one forever; such an entry is refused before it can be cached.
TEST_F(RequestDataTest, ScenesOfTheGameThatAreNotStageScenesAreRefused) {
    for (const char* scene : {"RootPlayScene", "Root", "SplashScene", "Consent", "Demo", "Walkers", "MeshEffects"}) {
        // Shows that the scene is really there; otherwise the refusal could come from an unknown
        // name, which is a different case.
        ASSERT_TRUE(engine::SceneManager::SceneExists(scene)) << scene;
        std::string problem;
        auto text = R"({"StageList": [{"GameType": ")" + std::string(scene) + R"(", "StageFrameNo": 1, "LocationType": 0}]})";
        EXPECT_FALSE(RequestData::Parse(text, &problem)) << scene;
        // Compared whole, unlike the table above, so the entry index and the scene name in the
        // message are fixed too.
        EXPECT_EQ(problem, "StageList[0].GameType \"" + std::string(scene) + "\" is not a stage scene") << scene;
    }
}

// A stage scene is known by what it holds, not by its name: any scene with a stage play
// controller, on an entik of its own, deeper in its tree or inside a prefab it places.
TEST_F(RequestDataTest, AStageSceneIsOneThatHoldsAStagePlayController) {
    const auto scenes = world.assetPath() / "scenes";
    // Used both as an entik inside scenes and as the root of a prefab, so the accepted scenes
    // differ only in where the controller sits.
    const std::string controller = R"({"name": "Controller", "components": [{"type": "GameController"}]})";
    vorro_test::WriteFile(scenes / "Flat.scene.json", R"({"entiks": [)" + controller + "]}");
    vorro_test::WriteFile(scenes / "Nested.scene.json",
                          R"({"entiks": [{"name": "Camera", "components": [{"type": "Camera"}]},
                                        {"name": "Game", "children": [{"name": "Holder", "children": [)" +
                              controller + "]}]}]}");
    vorro_test::WriteFile(world.assetPath() / "resources" / "Stages" / "Parts" / "ControllerRig.prefab.json", controller);
    vorro_test::WriteFile(scenes / "ByPrefab.scene.json", R"({"entiks": [{"prefab": "Stages/Parts/ControllerRig"}]})");
    // A copy of the stage scene whose controller was taken out, and one that only names it.
    auto stage = nlohmann::json::parse(vorro_test::ReadFile(scenes / "VorroStage.scene.json"));
    // A std::function because the lambda calls itself for the children, which a plain auto lambda
    // cannot do by name.
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node) {
        if (node.contains("components")) {
            auto& components = node["components"];
            // The loop header has no increment: erase returns the iterator after the removed
            // component, so stepping again would skip one. end() is read anew each round because
            // erasing changes it.
            for (auto it = components.begin(); it != components.end();)
                it = (*it)["type"] == "GameController" ? components.erase(it) : it + 1;
        }
        if (node.contains("children"))
            for (auto& child : node["children"]) strip(child);
    };
    for (auto& node : stage["entiks"]) strip(node);
    vorro_test::WriteFile(scenes / "NoController.scene.json", stage.dump());
    vorro_test::WriteFile(scenes / "Named.scene.json", R"({"entiks": [{"name": "GameController"}]})");
    // The prefab names itself, so a search that follows prefabs has to stop by its own means here
    // and answer that no controller was found.
    vorro_test::WriteFile(scenes / "SelfPrefab.scene.json", R"({"entiks": [{"prefab": "Loop"}]})");
    vorro_test::WriteFile(world.assetPath() / "resources" / "Loop.prefab.json", R"({"prefab": "Loop"})");
    world.Restart();

    struct Case {
        const char* scene;
        bool stage;
    };
    // Frame and location are the same for all the scenes, which leaves the scene as the only thing
    // that can change the outcome.
    for (auto [scene, isStage] : {Case{"VorroStage", true}, Case{"Flat", true}, Case{"Nested", true},
                                  Case{"ByPrefab", true}, Case{"NoController", false}, Case{"Named", false},
                                  Case{"SelfPrefab", false}}) {
        auto text = R"({"StageList": [{"GameType": ")" + std::string(scene) + R"(", "StageFrameNo": 3, "LocationType": 1}]})";
        std::string problem;
        auto data = RequestData::Parse(text, &problem);
        EXPECT_EQ(data.has_value(), isStage) << scene << ": " << problem;
        // EXPECT_EQ above does not end the test, so a refused list must be kept from being
        // dereferenced here.
        if (data) EXPECT_EQ(data->GetStageData(1).GameType, scene);
    }
}

TEST_F(RequestDataTest, EmptyDataAnswersAnEmptyStage) {
    // With no entries there is nothing to wrap onto, so stage 3 answers a StageData with an empty
    // GameType instead of indexing the list.
    RequestData empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.GetStageData(3).GameType, "");
}

// Checked against the game's own asset folder: every list the content server serves names
// only stage scenes and layouts that ship.
TEST(ServedStageLists, EveryServedListIsPlayableWithTheShippedAssets) {
    engine::Runtime rt;
    App::Vorro::RegisterStageComponents(engine::ComponentRegistry::Get());
    engine::InitAssets(vorro_test::kShippedAssets.string());
    // Counted so that an empty folder fails the test; without the check at the end the loop would
    // pass having parsed nothing.
    int lists = 0;
    for (auto& entry : std::filesystem::directory_iterator(vorro_test::kShippedAssets / "content" / "stages")) {
        std::string problem;
        EXPECT_TRUE(RequestData::Parse(vorro_test::ReadFile(entry.path()), &problem)) << entry.path() << ": " << problem;
        ++lists;
    }
    EXPECT_GT(lists, 0);
}

TEST_F(RequestDataTest, ShippedStageListIsTheServedDefaultAndPlayable) {
    // The list lies in "Stage" and the layouts counted below in "Stages", two folders that are
    // easy to mix up.
    auto shipped = vorro_test::ReadFile(vorro_test::kShippedAssets / "resources" / "Stage" / "StageList.json");
    auto served = vorro_test::ReadFile(vorro_test::kShippedAssets / "content" / "stages" / "default.json");
    EXPECT_EQ(shipped, served);
    std::string problem;
    auto data = RequestData::Parse(shipped, &problem);
    ASSERT_TRUE(data) << problem;
    // One entry per shipped layout, in layout order.
    int layouts = 0;
    // rfind with position 0 matches only at the start of the name, so this is a prefix test, and
    // its true adds 1. The iterator does not descend, so files in subfolders are not counted.
    for (const auto& entry : std::filesystem::directory_iterator(vorro_test::kShippedAssets / "resources" / "Stages"))
        layouts += entry.path().filename().string().rfind("Stage", 0) == 0;
    EXPECT_GE(layouts, 24);
    EXPECT_EQ(data->Count(), layouts);
    std::set<Define::kLocation> backgrounds;
    // n stays within Count(), so no stage number wraps and entry n - 1 must hold layout n.
    for (int n = 1; n <= data->Count(); ++n) {
        EXPECT_EQ(data->GetStageData(n).StageFrameNo, n);
        backgrounds.insert(data->GetStageData(n).GetLocationType());
    }
    // Locations 0 to 5 are the accepted ones, so six different values mean that each background
    // appears at least once.
    EXPECT_EQ(backgrounds.size(), 6u);
}

}  // namespace
}  // namespace App::Core
