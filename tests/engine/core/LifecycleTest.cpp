/*
 * Drives components through hand-stepped frames of a Runtime and compares the hooks they ran with
 * exact expected lists. A HookRecorder writes each hook as "label.Hook" into the journal it points
 * at, and Only cuts that shared journal down to one label. What gets recorded depends on when the
 * journal pointer is set: Add sets it on the finished component, while AddRecorded switches the
 * entik off first so that Awake is caught too. The last test also counts how many components each
 * walk of the frame still visits.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HookRecorder.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"

using namespace engine;
using engine::testing::HookRecorder;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // At this frame time each Frame() brings one FixedUpdate, which the exact hook lists below
    // rely on.
    LifecycleTest() { rt.SetFixedFrameTime(0.02f); }
    HookRecorder* Add(Entik* e, const std::string& label) {
        auto* r = e->AddComponent<HookRecorder>();
        r->journal = &journal;  // set after Awake: Awake of the first component is not recorded
        r->label = label;
        return r;
    }
    // Matches the label together with its dot, so "a" finds "a.Start" and returns "Start", but
    // does not pick up "ab.Start".
    std::vector<std::string> Only(const std::string& label) const {
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j.rfind(label + ".", 0) == 0) out.push_back(j.substr(label.size() + 1));
        return out;
    }
    // Has to stay declared above rt: members are destroyed in reverse order, so swapping the two
    // would leave recorders writing through a dangling pointer.
    std::vector<std::string> journal;  // outlives the runtime, whose shutdown still writes to it
    Runtime rt;
};

// Records from construction by creating the component on an inactive entik first.
HookRecorder* AddRecorded(Entik* e, std::vector<std::string>& journal, const std::string& label) {
    // Remembered so that an entik that was already inactive stays so. On an active one the switch
    // off and on also reaches the components it already has.
    bool wasActive = e->activeSelf();
    e->SetActive(false);
    auto* r = e->AddComponent<HookRecorder>();
    r->journal = &journal;
    r->label = label;
    // Activation is what runs Awake and OnEnable, and by now the journal and label are in place to
    // record them.
    e->SetActive(wasActive);
    return r;
}

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartOnce) {
    auto* e = Entik::Create("e");
    auto* r = AddRecorded(e, journal, "a");
    // Both hooks have run before the first frame; they come from the activation, not from Frame().
    EXPECT_EQ(Only("a"), (std::vector<std::string>{"Awake", "OnEnable"}));
    rt.Frame();
    rt.Frame();
    // Start comes once, ahead of the first FixedUpdate, and the second frame repeats just the
    // three update hooks.
    EXPECT_EQ(Only("a"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                                   "LateUpdate", "FixedUpdate", "Update", "LateUpdate"}));
    EXPECT_EQ(r->starts, 1);
}

TEST_F(LifecycleTest, AddedDuringUpdateStartsBeforeItsFirstUpdateOnTheNextFrame) {
    struct Spawner : Component {
        VORRO_COMPONENT(Spawner)
        std::vector<std::string>* journal;
        HookRecorder* spawned = nullptr;
        void Update() override {
            // The null check limits this to one spawn, made in the middle of the first frame's
            // Update.
            if (!spawned) spawned = AddRecorded(entik(), *journal, "late");
        }
    };
    auto* e = Entik::Create("e");
    auto* s = e->AddComponent<Spawner>();
    s->journal = &journal;
    rt.Frame();
    // The newcomer is awake and enabled at once, but the rest of the frame that created it gives
    // it neither Start nor an update.
    EXPECT_EQ(Only("late"), (std::vector<std::string>{"Awake", "OnEnable"}));
    rt.Frame();
    auto seen = Only("late");
    // Stops the test before seen[2] could be read out of bounds. The four are Awake, OnEnable,
    // Start and at least one hook of the second frame.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[2], "Start");
    EXPECT_EQ(s->spawned->starts, 1);
}

TEST_F(LifecycleTest, InactiveEntikWaitsForAwakeUntilActivated) {
    auto* e = Entik::Create("e");
    e->SetActive(false);
    auto* r = e->AddComponent<HookRecorder>();
    r->journal = &journal;
    r->label = "a";
    rt.Frame();
    EXPECT_TRUE(journal.empty());
    e->SetActive(true);
    rt.Frame();
    EXPECT_EQ(Only("a")[0], "Awake");
    EXPECT_EQ(Only("a")[1], "OnEnable");
    EXPECT_EQ(Only("a")[2], "Start");
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherStartsNorUpdates) {
    auto* e = Entik::Create("e");
    e->SetActive(false);
    auto* r = e->AddComponent<HookRecorder>();
    r->journal = &journal;
    r->label = "a";
    // Disabled while the entik is still inactive, so the activation below finds it disabled and
    // gives it Awake without OnEnable.
    r->set_enabled(false);
    e->SetActive(true);
    rt.RunFrames(3);
    EXPECT_EQ(Only("a"), (std::vector<std::string>{"Awake"}));
    // Enabling delivers what was held back: OnEnable, then Start and one update in the next frame.
    // The three frames before added nothing to updates.
    r->set_enabled(true);
    rt.Frame();
    auto seen = Only("a");
    EXPECT_EQ(seen[1], "OnEnable");
    EXPECT_EQ(seen[2], "Start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    auto* parent = Entik::Create("parent");
    auto* child = Entik::Create("child", parent->transform());
    auto* r = AddRecorded(child, journal, "c");
    rt.Frame();
    parent->SetActive(false);
    // The parent's state changes the child's effective state but leaves the child's own flag set,
    // which is why reactivating the parent is enough to bring it back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    rt.Frame();
    // Taken after the frame with the parent off, so the check below measures just the frame after
    // reactivation.
    int updatesWhileOff = r->updates;
    parent->SetActive(true);
    rt.Frame();
    EXPECT_EQ(r->updates, updatesWhileOff + 1);
    auto seen = Only("c");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnDisable"), 1);
    // One OnEnable comes from AddRecorded and one from the parent's return; Start is not repeated
    // with the second.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "OnEnable"), 2);
    EXPECT_EQ(r->starts, 1);
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesActiveObjectsOfEveryLoadedScene) {
    auto* a = Entik::Create("a");
    a->AddComponent<HookRecorder>();
    Scene* other = rt.CreateScene("Other");
    auto* b = Entik::CreateInScene("b", other);
    b->AddComponent<HookRecorder>();
    auto* off = Entik::Create("off", b->transform());
    off->AddComponent<HookRecorder>();
    off->SetActive(false);
    // Counts a and b, which live in different scenes; "off" is added when inactive objects are
    // asked for.
    EXPECT_EQ(Entik::FindObjectsOfType<HookRecorder>().size(), 2u);
    EXPECT_EQ(Entik::FindObjectsOfType<HookRecorder>(true).size(), 3u);
    EXPECT_EQ(b->GetComponentsInChildren<HookRecorder>(false).size(), 1u);
    EXPECT_EQ(b->GetComponentsInChildren<HookRecorder>(true).size(), 2u);
    // The search begins at the entik itself, and finds its component even though the entik is
    // inactive.
    EXPECT_EQ(off->GetComponentInParent<HookRecorder>(), off->GetComponent<HookRecorder>());
}

}  // namespace

// Components that have nothing to do in a walk of the frame leave it, so a scene full of idle
// components walks only the ones with work; those keep their order and every call.
TEST_F(LifecycleTest, OnlyComponentsWithWorkStayInTheFramesWalks) {
    struct LateOnly : Component {
        VORRO_COMPONENT(LateOnly)
        std::vector<std::string>* journal = nullptr;
        std::string label;
        void LateUpdate() override { journal->push_back(label + ".LateUpdate"); }
    };
    // The counts before the test's own components are the baseline, so the checks do not depend on
    // what the runtime already walks.
    const size_t fixedBefore = rt.componentsInPhase(Runtime::kFixedUpdatePhase);
    const size_t updateBefore = rt.componentsInPhase(Runtime::kUpdatePhase);
    const size_t lateBefore = rt.componentsInPhase(Runtime::kLateUpdatePhase);
    for (int i = 0; i < 50; ++i) Entik::Create("idle " + std::to_string(i))->AddComponent<Component>();
    auto* late = Entik::Create("late")->AddComponent<LateOnly>();
    late->journal = &journal;
    late->label = "late";
    Add(Entik::Create("busy"), "busy");
    rt.Frame();
    rt.Frame();
    // The busy recorder accounts for the one extra in the fixed and normal walks; the late walk
    // gains two, LateOnly and the recorder. The 50 idle ones add nothing.
    EXPECT_EQ(rt.componentsInPhase(Runtime::kFixedUpdatePhase), fixedBefore + 1);
    EXPECT_EQ(rt.componentsInPhase(Runtime::kUpdatePhase), updateBefore + 1);
    EXPECT_EQ(rt.componentsInPhase(Runtime::kLateUpdatePhase), lateBefore + 2);
    EXPECT_EQ(Only("late"), (std::vector<std::string>{"LateUpdate", "LateUpdate"}));
    // In the order they were added, late before busy, every frame.
    std::vector<std::string> lates;
    for (auto& j : journal)
        if (j.find("LateUpdate") != std::string::npos) lates.push_back(j);
    EXPECT_EQ(lates, (std::vector<std::string>{"late.LateUpdate", "busy.LateUpdate", "late.LateUpdate",
                                               "busy.LateUpdate"}));
    // Gone, it is out of every walk (and nothing walks a freed component).
    Object::DestroyImmediate(late->entik());
    // A frame after the destruction proves that the walk copes with the gap: its count falls by
    // one and "late" still has its two old entries.
    rt.Frame();
    EXPECT_EQ(rt.componentsInPhase(Runtime::kLateUpdatePhase), lateBefore + 1);
    EXPECT_EQ(Only("late").size(), 2u);
}
