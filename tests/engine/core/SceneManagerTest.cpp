/*
 * Loads and unloads scenes built in code, and checks when they take effect, what survives a change
 * and in which order notifications come. The fixture installs a SceneSource and subscribes to the
 * loaded and unloaded notifications, which go to events, while the recorders on the scene roots
 * write their lifecycle lines to journal. Tests ask SceneManager for a change and then step
 * frames, because the change is carried out during a frame and not inside the request.
 */
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using engine::testing::HookRecorder;

namespace {

// Scenes built in code: each known name gets one root with a recorder.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        SceneSource source;
        // "Broken" exists but its build returns false, so a name that is unknown and a scene that
        // cannot be built are two separate failures.
        source.exists = [](const std::string& n) { return n == "A" || n == "B" || n == "Broken"; };
        source.build = [this](const std::string& n, Scene& scene) {
            if (n == "Broken") return false;
            auto* root = Entik::CreateInScene(n + "-root", &scene);
            auto* r = root->AddComponent<HookRecorder>();
            r->journal = &journal;
            r->label = n;
            return true;
        };
        SceneManager::SetSceneSource(source);
        SceneManager::sceneLoaded().Add([this](Scene* s, LoadSceneMode) { events.push_back("loaded " + s->name()); });
        SceneManager::sceneUnloaded().Add([this](Scene* s) { events.push_back("unloaded " + s->name()); });
        rt.SetFixedFrameTime(1 / 60.0f);
    }
    // Declared before the runtime: its shutdown still writes OnDestroy lines.
    std::vector<std::string> journal;
    std::vector<std::string> events;
    Runtime rt;
};

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadCompleteOnALaterFrameWithNotifications) {
    ASSERT_TRUE(rt.LoadSceneNow("A"));
    // Drops whatever was noted while A loaded, so the comparisons below concern B alone.
    events.clear();
    auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    // An asynchronous load takes two frames: after the first the operation is pending and the
    // scene is not counted yet.
    rt.Frame();
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    rt.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded B"}));

    // A Ref turns false once its scene is destroyed, where a raw pointer could not be tested any
    // more.
    Ref<Scene> b(SceneManager::GetSceneByName("B"));
    auto unload = SceneManager::UnloadSceneAsync(b.get());
    rt.Frame();
    EXPECT_TRUE(b);
    rt.Frame();
    EXPECT_FALSE(b);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded B", "unloaded B"}));
    EXPECT_EQ(journal.back(), "B.OnDestroy");
}

TEST_F(SceneManagerTest, SingleLoadReplacesEveryOtherSceneButTheKeptOne) {
    ASSERT_TRUE(rt.LoadSceneNow("A"));
    auto* keeper = Entik::Create("keeper");
    keeper->AddComponent<HookRecorder>();
    DontDestroyOnLoad(keeper);
    Ref<Entik> keptRef(keeper);
    SceneManager::LoadScene("B");
    rt.Frame();
    // The kept entik lives on without adding to the scene count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_TRUE(keptRef);
    // The two are the keeper's recorder and the one on B's root; the one on A's root went with its
    // scene.
    EXPECT_EQ(Entik::FindObjectsOfType<HookRecorder>().size(), 2u);
}

TEST_F(SceneManagerTest, LoadedSceneAwakensBeforeTheLoadedNotification) {
    // Notes how long the journal is at the moment of the notification. A size of 2 proves that
    // Awake and OnEnable had already run.
    SceneManager::sceneLoaded().Add([this](Scene*, LoadSceneMode) { events.push_back("journal " + std::to_string(journal.size())); });
    SceneManager::LoadScene("A", LoadSceneMode::Additive);
    rt.Frame();
    // Built inside a lifecycle batch: the journal is wired before Awake and OnEnable run.
    EXPECT_EQ(events.back(), "journal 2");
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(SceneManagerTest, UnknownOrUnreadableNamesLoadNothingAndSayWhy) {
    LogCapture capture;
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    EXPECT_TRUE(capture.Contains("Nope"));
    // The name passes the exists check, so an operation is returned and the failure shows up in it
    // later, unlike the unknown name above, which is refused at once.
    auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    rt.RunFrames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
    EXPECT_TRUE(capture.Contains("Broken"));
}

}  // namespace
