#include "game/data/RequestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/game/data/DataTestSupport.h"

namespace App::Core {
namespace {

class RequestDataTest : public ::testing::Test {
protected:
    vorro_test::DataWorld world;  // knows the scene "VorroStage"
};

std::string ListOf(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"GameType", "VorroStage"}, {"StageFrameNo", i + 1}, {"LocationType", i % 6}});
    return nlohmann::json{{"StageList", list}}.dump();
}

TEST_F(RequestDataTest, StageNumbersWrapOntoTheList) {
    auto data = RequestData::Parse(ListOf(30));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->Count(), 30);
    struct Case {
        int stageNo;
        int entry;
    };
    for (auto [stageNo, entry] : {Case{1, 0}, Case{31, 0}, Case{30, 29}, Case{0, 0}, Case{-4, 0}, Case{2, 1},
                                  Case{61, 0}, Case{45, 14}}) {
        StageData stage = data->GetStageData(stageNo);
        EXPECT_EQ(stage.StageFrameNo, entry + 1) << "stage " << stageNo;
        EXPECT_EQ(stage.GameType, "VorroStage");
        EXPECT_EQ(static_cast<int>(stage.GetLocationType()), entry % 6) << "stage " << stageNo;
    }
}

TEST_F(RequestDataTest, ReadsTheDocumentAndIgnoresExtraKeys) {
    auto data = RequestData::Parse(R"({"Version": 3, "StageList": [
        {"GameType": "VorroStage", "StageFrameNo": 12, "LocationType": 5, "Note": "hard"}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Count(), 1);
    EXPECT_EQ(data->GetStageData(1).StageFrameNo, 12);
    EXPECT_EQ(data->GetStageData(1).GetLocationType(), Define::kLocation::Dot);
}

TEST_F(RequestDataTest, RejectsWhatIsNotAPlayableStageList) {
    auto entry = [](const std::string& fields) { return R"({"StageList": [{)" + fields + "}]}"; };
    const std::string good = R"("GameType": "VorroStage", "StageFrameNo": 1, "LocationType": 0)";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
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
    };
    ASSERT_TRUE(RequestData::Parse(entry(good)));
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(RequestData::Parse(c.text, &problem)) << c.name;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.name << ": " << problem;
    }
}

TEST_F(RequestDataTest, EmptyDataAnswersAnEmptyStage) {
    RequestData empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.GetStageData(3).GameType, "");
}

TEST_F(RequestDataTest, ShippedStageListIsTheServedDefaultAndPlayable) {
    auto shipped = vorro_test::ReadFile(vorro_test::kShippedAssets / "resources" / "Stage" / "StageList.json");
    auto served = vorro_test::ReadFile(vorro_test::kShippedAssets / "content" / "stages" / "default.json");
    EXPECT_EQ(shipped, served);
    std::string problem;
    auto data = RequestData::Parse(shipped, &problem);
    ASSERT_TRUE(data) << problem;
    // One entry per shipped layout, in layout order.
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(vorro_test::kShippedAssets / "resources" / "Stages"))
        layouts += entry.path().filename().string().rfind("Stage", 0) == 0;
    EXPECT_GE(layouts, 24);
    EXPECT_EQ(data->Count(), layouts);
    std::set<Define::kLocation> backgrounds;
    for (int n = 1; n <= data->Count(); ++n) {
        EXPECT_EQ(data->GetStageData(n).StageFrameNo, n);
        backgrounds.insert(data->GetStageData(n).GetLocationType());
    }
    EXPECT_EQ(backgrounds.size(), 6u);
}

}  // namespace
}  // namespace App::Core
