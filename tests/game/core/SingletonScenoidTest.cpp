/*
 * Covers two kinds of single instance: a component that lives in a scene and a plain object. For
 * the component, the tests load scenes built in code and check which instance I() returns, that it
 * outlives its scene, and that a later copy removes itself with an error. The plain kind is
 * created by the first call of I().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonScenoid.h"

namespace {

// Counts the calls of its set-up hook, so a test can show that nothing calls it.
class ProbeManager : public ZoLib::SingletonScenoid<ProbeManager> {
    VORRO_COMPONENT_NS(ProbeManager, "ZoLib")
public:
    int setups = 0;
    void Setup() override { ++setups; }
};

// Scenes made in code: each named scene holds one entik carrying a ProbeManager.
class SingletonScenoidTest : public ::testing::Test {
protected:
    SingletonScenoidTest() {
        rt.SetFixedFrameTime(1.0f / 60.0f);
        // Accepts any scene name, so the tests can load scenes that have no file.
        rt.sceneSource().exists = [](const std::string&) { return true; };
        rt.sceneSource().build = [](const std::string& name, engine::Scene& scene) {
            // The holder is named after its scene, such as RootManagers for Root. This lets a test
            // tell which scene's instance survived.
            engine::Entik::CreateInScene(name + "Managers", &scene)->AddComponent<ProbeManager>();
            return true;
        };
    }
    engine::Runtime rt;
};

// I() does not create a missing component; callers have to expect null.
TEST_F(SingletonScenoidTest, NothingLoadedGivesNothing) { EXPECT_EQ(ProbeManager::I(), nullptr); }

TEST_F(SingletonScenoidTest, FirstInstanceSurvivesLaterSceneLoads) {
    ASSERT_TRUE(rt.LoadSceneNow("Root"));
    ProbeManager* first = ProbeManager::I();
    ASSERT_NE(first, nullptr);
    // The instance's entik has left Root for the scene that is kept across loads. That is why it
    // is still there once Root is gone.
    EXPECT_EQ(first->entik()->scene(), rt.dontDestroyScene());

    // LoadScene takes effect during the following frames, unlike LoadSceneNow, whose result can be
    // used directly after the call.
    engine::SceneManager::LoadScene("Splash");
    rt.Frame();
    rt.Frame();
    ASSERT_NE(engine::SceneManager::GetSceneByName("Splash"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Root"), nullptr);
    EXPECT_EQ(ProbeManager::I(), first);
    EXPECT_EQ(first->setups, 0);  // the base never runs the set-up hook
}

TEST_F(SingletonScenoidTest, DuplicateInALaterSceneRemovesItselfWithTheFixedMessage) {
    ASSERT_TRUE(rt.LoadSceneNow("Root"));
    // Capturing starts after the first load, so the single error counted below comes from the
    // second scene.
    engine::LogCapture log;
    engine::SceneManager::LoadScene("Play");
    rt.Frame();
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The text names the class with its namespace and the entik that holds the surviving instance,
    // not the one that lost its copy.
    EXPECT_EQ(errors[0],
              "ZoLib.ProbeManager は既に他のEntikにアタッチされているため、コンポーネントを破棄しました. "
              "アタッチされているEntikは RootManagers です.");
    // The error is there after one frame; the removal of the component is checked after another.
    rt.Frame();
    engine::Entik* copyHolder = engine::Entik::Find("PlayManagers");
    ASSERT_NE(copyHolder, nullptr);  // only the component goes, not its entik
    EXPECT_EQ(copyHolder->GetComponent<ProbeManager>(), nullptr);
    EXPECT_EQ(engine::Entik::FindObjectsOfType<ProbeManager>().size(), 1u);
    EXPECT_EQ(ProbeManager::I()->entik()->name(), "RootManagers");
}

TEST_F(SingletonScenoidTest, TwoInOneSceneKeepTheFirst) {
    // Replaces the fixture's builder. A gets its component before B, which decides which of the
    // two stays.
    rt.sceneSource().build = [](const std::string&, engine::Scene& scene) {
        engine::Entik::CreateInScene("A", &scene)->AddComponent<ProbeManager>();
        engine::Entik::CreateInScene("B", &scene)->AddComponent<ProbeManager>();
        return true;
    };
    engine::LogCapture log;
    ASSERT_TRUE(rt.LoadSceneNow("Root"));
    rt.Frame();
    EXPECT_EQ(ProbeManager::I()->entik()->name(), "A");
    EXPECT_EQ(engine::Entik::FindObjectsOfType<ProbeManager>().size(), 1u);
    EXPECT_TRUE(log.Contains("アタッチされているEntikは A です."));
}

TEST_F(SingletonScenoidTest, DestroyedInstanceCountsAsAbsent) {
    ASSERT_TRUE(rt.LoadSceneNow("Root"));
    // This destroys the holder at once, and the component with it. I() must then report null and
    // not the old address.
    engine::Object::DestroyImmediate(ProbeManager::I()->entik());
    EXPECT_EQ(ProbeManager::I(), nullptr);
    // A later one is found and kept.
    engine::SceneManager::LoadScene("Play");
    rt.Frame();
    ASSERT_NE(ProbeManager::I(), nullptr);
    EXPECT_EQ(ProbeManager::I()->entik()->name(), "PlayManagers");
}

TEST_F(SingletonScenoidTest, InactiveObjectsAreNotFound) {
    rt.sceneSource().build = [](const std::string&, engine::Scene& scene) {
        auto* e = engine::Entik::CreateInScene("Hidden", &scene);
        // Switched off before the component is added, so the component is never active.
        e->SetActive(false);
        e->AddComponent<ProbeManager>();
        return true;
    };
    ASSERT_TRUE(rt.LoadSceneNow("Root"));
    EXPECT_EQ(ProbeManager::I(), nullptr);
}

// ---------------------------------------------------------------------------------------------

class Counter : public ZoLib::Singleton<Counter> {
public:
    Counter() { ++constructed; }
    // Shared by all instances, so a second construction would show up here even if the pointers
    // looked right.
    static inline int constructed = 0;
    int value = 0;
};

TEST(SingletonTest, OneInstanceMadeOnFirstUse) {
    Counter* a = Counter::I();
    // A value written through one pointer and read through the other shows that both calls reach
    // the same object.
    a->value = 41;
    Counter* b = Counter::I();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->value, 41);
    EXPECT_EQ(Counter::constructed, 1);
}

}  // namespace
