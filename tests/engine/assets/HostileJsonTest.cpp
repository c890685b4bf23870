// Files a hostile tester would write: numbers beyond a double, nesting thousands deep, values of
// the wrong kind. Each gives one error line naming the file and the load goes on.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "AssetTestSupport.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Puts depth copies of open before inner and as many of close after it: Nested(2, "[", "7", "]")
// gives [[7]]. A depth of 0 gives inner alone.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// A scene whose first entik has `levels` generations of single children under it.
std::string DeepScene(int levels) {
    // Each level adds two containers, an object and its children array, so the JSON nests about
    // twice as deep as the entik tree.
    return R"({"entiks": [)" + Nested(levels, R"({"name": "Level", "children": [)", R"({"name": "Leaf"})", "]}") + "]}";
}

TEST(JsonTextTest, ReadsWhatTheLibraryReads) {
    // Holds a repeated key "b", text outside ASCII and 2^64 - 1, the largest unsigned 64-bit
    // integer.
    const char* text = R"({"a": [1, -2, 3.5, true, null, "é"], "b": {"c": {}}, "a2": 18446744073709551615, "b": 2})";
    // Starts non-empty so that the check below proves a successful parse clears it.
    std::string error = "stale";
    auto doc = JsonText::Parse(text, error);
    ASSERT_TRUE(doc) << error;
    EXPECT_TRUE(error.empty());
    // A repeated key keeps its last value, as the library's own reader does.
    EXPECT_EQ(*doc, nlohmann::json::parse(text));
    EXPECT_EQ((*doc)["b"], 2);
}

// Each text must yield no document and a message containing the expected part. The cases run from
// numeric overflow through broken syntax and encoding to excessive depth.
TEST(JsonTextTest, EveryFaultIsOneMessageWithItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // part of the message
    };
    const Case cases[] = {
        {"number beyond a double", "{\n  \"x\": 1e400\n}", "at byte 9 (line 2, column 8)"},
        {"number beyond a double names it", R"([1e400])", "1e400"},
        {"negative overflow", R"([-1e999])", "number overflow"},
        {"cut off", R"({"a": [1, 2)", "malformed JSON at byte"},
        {"empty", "", "malformed JSON"},
        {"trailing text", R"({} x)", "malformed JSON"},
        {"bad escape", R"(["\x"])", "malformed JSON"},
        {"broken UTF-8", "[\"\xC3\x28\"]", "malformed JSON"},
        {"nested too deep", Nested(513, "[", "", "]"), "nested deeper than 512 levels"},
        {"objects nested too deep", Nested(600, R"({"a":)", "1", "}"), "nested deeper than 512 levels"},
        {"remote-settings size nesting", Nested(130000, "[", "", "]"), "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto doc = JsonText::Parse(c.text, error);
        EXPECT_FALSE(doc);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The library's own exception prefix must not leak into the message.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

// The limit is inclusive: exactly kMaxDepth arrays parse, and taking element 0 that many times
// reaches the 7 in the middle.
TEST(JsonTextTest, NestingUpToTheLimitIsRead) {
    std::string error;
    auto doc = JsonText::Parse(Nested(JsonText::kMaxDepth, "[", "7", "]"), error);
    ASSERT_TRUE(doc) << error;
    const nlohmann::json* at = &*doc;
    for (int i = 0; i < JsonText::kMaxDepth; ++i) at = &(*at)[0];
    EXPECT_EQ(*at, 7);
    // A smaller limit is honoured too.
    EXPECT_FALSE(JsonText::Parse(R"([[[1]]])", error, 2));
    // Two levels pass under a limit of 2, where the three above are refused.
    EXPECT_TRUE(JsonText::Parse(R"([[1]])", error, 2));
}

// Writes no ProjectSettings.json of its own, which leaves the settings test free to supply a
// broken one.
class HostileFileTest : public ::testing::Test {
protected:
    HostileFileTest() { RegisterTestComponents(); }
    void Init() { InitAssets(assets.root()); }
    TempAssets assets;
    Runtime rt;
};

TEST_F(HostileFileTest, ANumberBeyondADoubleInASceneIsOneErrorNamingTheFile) {
    // The offending number starts at byte 53: 12 characters open the list, 14 hold the name, 13
    // the transform key and 14 lead into the position array. Columns count from 1, hence 54.
    // Changing this text shifts the expected place.
    assets.Write("scenes/Big.scene.json", R"({"entiks": [{"name": "A", "transform": {"position": [1e400, 0]}}]})");
    Init();
    LogCapture capture;
    EXPECT_FALSE(rt.LoadSceneNow("Big"));
    ASSERT_FALSE(capture.Errors().empty());
    // The parser's line comes first; a failed scene load adds a line from the scene manager after
    // it.
    const std::string line = capture.Errors()[0];
    EXPECT_NE(line.find("Big.scene.json: malformed JSON at byte 53 (line 1, column 54)"), std::string::npos) << line;
    EXPECT_NE(capture.Errors()[0].find("1e400"), std::string::npos) << capture.Errors()[0];
}

TEST_F(HostileFileTest, ANumberBeyondADoubleInAPrefabIsOneErrorNamingTheFile) {
    assets.Write("resources/Stages/Bad.prefab.json",
                 R"({"name": "Bad", "components": [{"type": "Basket", "speed": -1e400}]})");
    assets.Write("resources/Good.prefab.json", R"({"name": "Good", "components": [{"type": "Basket", "count": 2}]})");
    Init();
    LogCapture capture;
    EXPECT_EQ(Resources::LoadPrefab("Stages/Bad"), nullptr);
    // A failed prefab logs exactly one line, since no scene manager is involved.
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("Bad.prefab.json: malformed JSON"), std::string::npos) << capture.Errors()[0];
    // The next file loads as usual.
    Entik* good = Resources::LoadPrefab("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetComponent<Basket>()->count, 2);
}

TEST_F(HostileFileTest, ASceneTenThousandLevelsDeepIsRefusedWithAMessage) {
    assets.Write("scenes/Deep.scene.json", DeepScene(10000));
    // Every level is an object plus an array, so this nests 20001 containers deep, far past the
    // parser's limit of 512.
    assets.Write("resources/Deep.prefab.json", Nested(10000, R"({"children": [)", "{}", "]}"));
    Init();
    LogCapture capture;
    EXPECT_FALSE(rt.LoadSceneNow("Deep"));
    EXPECT_EQ(Resources::LoadPrefab("Deep"), nullptr);
    ASSERT_EQ(capture.Errors().size(), 3u);  // two files, and the scene manager's "nothing was loaded"
    EXPECT_NE(capture.Errors()[0].find("Deep.scene.json: JSON nested deeper than"), std::string::npos)
        << capture.Errors()[0];
    // Index 1 is the scene manager's line, so the prefab's error is at index 2.
    EXPECT_NE(capture.Errors()[2].find("Deep.prefab.json: JSON nested deeper than"), std::string::npos)
        << capture.Errors()[2];
}

TEST_F(HostileFileTest, ATreeDeeperThanTheReaderTakesKeepsItsTopLevels) {
    // Within the parser's limit but past the tree reader's: built as a document, not read from a file.
    nlohmann::json leaf = {{"name", "Leaf"}};
    // Each pass wraps the previous tree as the only child of a new node, moving it to avoid
    // copying the whole tree every time. The result is 241 entiks deep, or 483 containers with the
    // outer object and list, which stays below the parser's 512.
    for (int i = 0; i < 240; ++i) leaf = {{"name", "Level"}, {"children", nlohmann::json::array({std::move(leaf)})}};
    nlohmann::json doc = {{"entiks", nlohmann::json::array({std::move(leaf)})}};
    Init();
    Scene scene("Deep");
    LogCapture capture;
    // Cutting the tree short is not a failure: the call returns true and logs one error for the
    // whole part left out.
    EXPECT_TRUE(ReadSceneJson(doc, "Deep.scene.json", scene));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("Deep.scene.json: entiks[0]"), std::string::npos) << capture.Errors()[0];
    EXPECT_NE(capture.Errors()[0].find("nested deeper than 200 levels"), std::string::npos) << capture.Errors()[0];
    ASSERT_EQ(scene.GetRootEntiks().size(), 1u);
    // Starts at 1 for the root and adds one per child step. Of the 241 generations the first 200
    // remain.
    int levels = 1;
    for (Transform* t = scene.GetRootEntiks()[0]->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
    EXPECT_EQ(levels, 200);
}

TEST_F(HostileFileTest, WholeNumberFieldsRefuseNumbersBeyondTheirRange) {
    // 1e300 is beyond every integer type, and -9.3e18 lies just below the signed 64-bit minimum of
    // about -9.22e18. 4.0 is accepted because its value is whole, however it is written.
    assets.Write("resources/Counts.prefab.json", R"({"components": [
      {"type": "Basket", "count": 1e300},
      {"type": "Basket", "count": -9.3e18},
      {"type": "Basket", "count": 4.0}]})");
    Init();
    LogCapture capture;
    Entik* e = Resources::LoadPrefab("Counts");
    ASSERT_NE(e, nullptr);
    auto baskets = e->GetComponents<Basket>();
    ASSERT_EQ(baskets.size(), 3u);
    // A refused number leaves the field at its default, and the component itself is still added.
    EXPECT_EQ(baskets[0]->count, 0);
    EXPECT_EQ(baskets[1]->count, 0);
    EXPECT_EQ(baskets[2]->count, 4);
    ASSERT_EQ(capture.Errors().size(), 2u);
    EXPECT_NE(capture.Errors()[0].find("components[0].count: expected a whole number"), std::string::npos)
        << capture.Errors()[0];
}

TEST_F(HostileFileTest, BrokenProjectSettingsAreOneError) {
    assets.Write("ProjectSettings.json", R"({"layers": {"8": 1e400}})");
    // Capturing has to begin before Init here, because Init is what reads the settings.
    LogCapture capture;
    Init();
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("ProjectSettings.json: malformed JSON at byte"), std::string::npos)
        << capture.Errors()[0];
}

}  // namespace
