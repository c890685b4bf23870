/*
 * Checks how scene and prefab files turn into entiks, and how entiks are written back to text. The
 * tests write JSON into a temporary assets folder, call Init, load by name through the runtime or
 * Resources, and then inspect the resulting tree and the captured log. Between them they cover
 * references, prefab overrides, faulty input, name lookup, a write-and-read round trip and
 * reloading after an unload.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AssetTestSupport.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::testing;

namespace {

class EntikFileTest : public ::testing::Test {
protected:
    EntikFileTest() {
        // Members are built before this body runs, so the assets folder already exists. The
        // settings give layer 8 the name Touchable, which the scene files can then use.
        RegisterTestComponents();
        assets.Write("ProjectSettings.json", R"({"layers": {"8": "Touchable"}})");
    }
    // A step of its own because the files must come first: the project settings are read here, and
    // tests put their scenes and prefabs in place before calling it.
    void Init() { InitAssets(assets.root()); }
    // Declared before the runtime, so it is destroyed after it and the folder outlives everything
    // that was loaded from it.
    TempAssets assets;
    Runtime rt;
};

// The two baskets point at each other, and Left names the id "right" before the file has defined
// it. References can therefore be resolved only once the whole tree has been built.
TEST_F(EntikFileTest, SceneFileBuildsEntiksFieldsAndReferences) {
    assets.Write("scenes/Yard.scene.json", R"({"entiks": [
      {"name": "Left", "id": "left", "tag": "Ball", "layer": "Touchable",
       "transform": {"position": [1, 2], "rotation": [0, 0, 90], "scale": 2},
       "components": [{"type": "Basket", "id": "leftBasket", "count": 3, "speed": 2.5, "open": true,
                       "label": "左", "fruit": "Plum", "offset": [1, 2, 3], "tint": "#FF8000",
                       "spots": [{"at": [1, 2], "weight": 4}], "numbers": [5, 6],
                       "partner": {"ref": "right"}, "other": {"ref": "right"},
                       "marks": [{"ref": "left", "path": "Hand"}]}],
       "children": [{"name": "Hand", "active": false}]},
      {"name": "Right", "id": "right", "components": [{"type": "Basket", "other": {"ref": "leftBasket"}}]}
    ]})");
    Init();
    LogCapture capture;
    ASSERT_TRUE(rt.LoadSceneNow("Yard"));
    // The streamed message is evaluated only when the check fails, so Errors()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors()[0];

    Entik* left = Entik::Find("Left");
    Entik* right = Entik::Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->tag(), "Ball");
    EXPECT_EQ(left->layer(), 8);
    // Two numbers are enough for a position and leave z at 0. Likewise the single scale number 2
    // fills all three axes.
    EXPECT_EQ(left->transform()->localPosition(), (Vector3{1, 2, 0}));
    EXPECT_NEAR(left->transform()->localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(left->transform()->localScale(), (Vector3{2, 2, 2}));
    auto* b = left->GetComponent<Basket>();
    EXPECT_EQ(b->count, 3);
    EXPECT_FLOAT_EQ(b->speed, 2.5f);
    EXPECT_TRUE(b->open);
    EXPECT_EQ(b->label, "左");
    EXPECT_EQ(b->fruit, Fruit::Plum);
    EXPECT_EQ(b->offset, (Vector3{1, 2, 3}));
    // The colour has no alpha digits, which gives full alpha: FF, 80 and 00 become 255, 128 and 0,
    // with 255 added.
    EXPECT_EQ(b->tint.ToBytes(), (Color32{255, 128, 0, 255}));
    ASSERT_EQ(b->spots.size(), 1u);
    EXPECT_EQ(b->spots[0].weight, 4);
    EXPECT_EQ(b->numbers, (std::vector<int>{5, 6}));
    // The same id "right" serves two field types: a Ref<Entik> gets the entik itself, a
    // Ref<Basket> the basket found on it.
    EXPECT_EQ(b->partner.get(), right);
    EXPECT_EQ(b->other.get(), right->GetComponent<Basket>());
    EXPECT_EQ(right->GetComponent<Basket>()->other.get(), b);
    ASSERT_EQ(b->marks.size(), 1u);
    // The path is followed from the entik the id names, so "left" with "Hand" ends at the
    // transform of Left's child.
    EXPECT_EQ(b->marks[0].get(), left->transform()->Find("Hand"));
    EXPECT_FALSE(left->transform()->Find("Hand")->entik()->activeSelf());
    EXPECT_EQ(b->awakeCalls, 1);
}

// A fault costs only the value or node it sits in: loading still succeeds, and each problem is
// logged with its path inside the file.
TEST_F(EntikFileTest, BadInputIsReportedWithFileAndPlaceAndTheRestLoads) {
    assets.Write("scenes/Bad.scene.json", R"({"entiks": [
      {"name": "A", "components": [{"type": "Nonesuch"}, {"type": "Basket", "count": "three", "speed": 4,
        "nope": 1, "fruit": "Banana", "other": {"ref": "ghost"}, "partner": {"ref": "B"}}]},
      {"name": "B", "id": "B", "layer": "NoLayer", "wat": 1},
      17
    ]})");
    Init();
    LogCapture capture;
    ASSERT_TRUE(rt.LoadSceneNow("Bad"));
    auto errors = capture.Errors();
    // Fragment and file name must appear in the same line, so a message that lacks either one does
    // not count.
    auto has = [&](const std::string& fragment) {
        for (auto& e : errors)
            if (e.find(fragment) != std::string::npos && e.find("Bad.scene.json") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("entiks[0].components[0].type"));
    EXPECT_TRUE(has("entiks[0].components[1].count"));
    EXPECT_TRUE(has("entiks[0].components[1].nope"));
    EXPECT_TRUE(has("entiks[0].components[1].fruit"));
    EXPECT_TRUE(has("entiks[0].components[1].other"));
    EXPECT_TRUE(has("entiks[1].layer"));
    EXPECT_TRUE(has("entiks[1].wat"));
    // The bare number 17 is no entik, yet it is reported under its own index in the array.
    EXPECT_TRUE(has("entiks[2]"));
    auto* basket = Entik::Find("A")->GetComponent<Basket>();
    // "three" is not a number, so count keeps its default of 0, while speed, which comes after it
    // in the same component, is still read.
    EXPECT_EQ(basket->count, 0);
    EXPECT_FLOAT_EQ(basket->speed, 4.0f);
    EXPECT_EQ(basket->partner.get(), Entik::Find("B"));
}

// Torn is cut off in the middle of a value. Shape is valid JSON but an array where an object is
// expected, and Absent has no file at all.
TEST_F(EntikFileTest, MalformedOrMissingFilesLoadNothing) {
    assets.Write("scenes/Torn.scene.json", R"({"entiks": [ {"name": )");
    assets.Write("scenes/Shape.scene.json", R"([1, 2, 3])");
    Init();
    LogCapture capture;
    EXPECT_FALSE(rt.LoadSceneNow("Torn"));
    EXPECT_TRUE(capture.Contains("Torn.scene.json: malformed JSON"));
    EXPECT_FALSE(rt.LoadSceneNow("Shape"));
    EXPECT_FALSE(rt.LoadSceneNow("Absent"));
    // A failed load must not leave an empty scene behind.
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    EXPECT_EQ(Resources::LoadPrefab("Absent"), nullptr);
}

// A component in the scene node is matched to the prefab's by type and overrides just the fields
// it lists: count goes from 1 to 9 while label stays "base". The second node overrides nothing and
// shows that the first one's changes did not reach the prefab.
TEST_F(EntikFileTest, PrefabNodesCopyThePrefabAndApplyOverrides) {
    assets.Write("resources/Toys/Basket.prefab.json", R"({"name": "Basket", "tag": "Trap",
        "components": [{"type": "Basket", "count": 1, "label": "base", "partner": {"ref": "handle"}}],
        "children": [{"name": "Handle", "id": "handle"}]})");
    assets.Write("scenes/Shop.scene.json", R"({"entiks": [
        {"prefab": "Toys/Basket", "name": "Big", "transform": {"position": [3, 0, 0]},
         "components": [{"type": "Basket", "count": 9}]},
        {"prefab": "Toys/Basket"}]})");
    Init();
    ASSERT_TRUE(rt.LoadSceneNow("Shop"));
    auto roots = SceneManager::GetActiveScene()->GetRootEntiks();
    ASSERT_EQ(roots.size(), 2u);
    auto* big = roots[0]->GetComponent<Basket>();
    EXPECT_EQ(roots[0]->name(), "Big");
    EXPECT_EQ(roots[0]->tag(), "Trap");
    EXPECT_EQ(big->count, 9);
    EXPECT_EQ(big->label, "base");
    EXPECT_EQ(big->partner.get(), roots[0]->transform()->Find("Handle")->entik());
    EXPECT_EQ(roots[1]->GetComponent<Basket>()->count, 1);
    // The prefab's "handle" id is resolved separately for each copy, so each partner is the Handle
    // under its own root, not one shared by both.
    EXPECT_EQ(roots[1]->GetComponent<Basket>()->partner.get(), roots[1]->transform()->Find("Handle")->entik());
}

// secret.json lies in the root beside resources/, exactly where "../secret" would lead if the name
// were appended to the folder. An absolute path matters too, since joining one with
// std::filesystem replaces the left side.
TEST_F(EntikFileTest, ResourceNamesAreLookedUpNeverJoinedIntoPaths) {
    assets.Write("resources/AppConfig.json", R"({"a": 1})");
    assets.Write("secret.json", R"({"key": "hidden"})");
    Init();
    auto config = Resources::Load<TextAsset>("AppConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->text(), R"({"a": 1})");
    EXPECT_EQ(Resources::Load<TextAsset>("../secret"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("/etc/passwd"), nullptr);
    EXPECT_FALSE(SceneManager::SceneExists("../resources/AppConfig"));
}

// Needs no Init, as the tree is built in code and read back from a string. No id was given to
// Child, so the writer has to produce one that partner can refer to.
TEST_F(EntikFileTest, WrittenTreeReadsBackTheSame) {
    auto* e = Entik::Create("Root");
    auto* child = Entik::Create("Child", e->transform());
    auto* b = e->AddComponent<Basket>();
    b->count = 4;
    b->fruit = Fruit::Pear;
    b->partner = child;
    std::string text = WriteEntikJson(e);
    EXPECT_NE(text.find("\"fruit\": \"Pear\""), std::string::npos);
    auto copy = ReadPrefabJson(nlohmann::json::parse(text), "round trip");
    ASSERT_TRUE(copy);
    auto* cb = copy->GetComponent<Basket>();
    EXPECT_EQ(cb->count, 4);
    EXPECT_EQ(cb->fruit, Fruit::Pear);
    // The reference must lead to the copy's own child, not to the entik that was written.
    EXPECT_EQ(cb->partner.get(), copy->transform()->Find("Child")->entik());
}

}  // namespace

// The counts tell the sources apart: 2 is the first version of the file and 5 the second. Getting
// 5 after the unload proves that the template was read from disk again, while the earlier copy
// keeps its 2.
TEST_F(EntikFileTest, AnUnloadedPrefabIsReadAgainAndItsCopiesLiveOn) {
    assets.Write("resources/Toys/Kite.prefab.json", R"({"name": "Kite", "components": [{"type": "Basket", "count": 2}]})");
    Init();
    Entik* first = Resources::LoadPrefab("Toys/Kite");
    ASSERT_NE(first, nullptr);
    Entik* copy = Instantiate(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Resources::UnloadPrefab("Toys/Kite"));
    EXPECT_FALSE(Resources::UnloadPrefab("Toys/Kite"));  // already gone
    EXPECT_FALSE(Resources::UnloadPrefab("Absent"));
    EXPECT_EQ(copy->GetComponent<Basket>()->count, 2);  // the copy does not depend on the template
    // Changed on disk meanwhile: the next load reads the file again.
    assets.Write("resources/Toys/Kite.prefab.json", R"({"name": "Kite", "components": [{"type": "Basket", "count": 5}]})");
    Entik* again = Resources::LoadPrefab("Toys/Kite");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Basket>()->count, 5);
}
