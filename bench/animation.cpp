// Costs of the animation layer: sampling a clip, a frame of many animators, one two-bone solve.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorIKSolver.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;

// Three position curves on each of `children` children named "C0", "C1"...
std::shared_ptr<AnimationClip> MakeClip(int children) {
    // Each child gets two position curves and one for rotation about Z, five keys each, so 10
    // children make 30 curves. The first and last keys are both 0, which lets the loop wrap
    // without a jump.
    auto clip = std::make_shared<AnimationClip>();
    clip->set_loop(true);
    for (int c = 0; c < children; ++c)
        for (auto p : {AnimatedProperty::LocalPositionX, AnimatedProperty::LocalPositionY, AnimatedProperty::LocalEulerAnglesZ})
            clip->SetCurve("C" + std::to_string(c), p,
                           AnimationCurve({{0, 0}, {0.25f, 1}, {0.5f, 0.5f}, {0.75f, 2}, {1, 0}}, CurveInterpolation::Linear));
    return clip;
}

// The children's names must match the curve paths MakeClip writes, "C0", "C1" and so on, and there
// should be as many as in the clip.
Entik* MakeRig(const std::string& name, int children) {
    auto* root = Entik::Create(name);
    for (int c = 0; c < children; ++c) Entik::Create("C" + std::to_string(c), root->transform());
    return root;
}

void BM_SampleClip10Children30Curves(benchmark::State& state) {
    Runtime rt;
    auto clip = MakeClip(10);
    auto* root = MakeRig("Rig", 10);
    ClipBinding binding(clip, root->transform(), "bench");
    float t = 0.0f;
    for (auto _ : state) {
        binding.Sample(t);
        // Steps through the whole clip: 77 steps reach 1.001, which is past the end, and the next
        // sample starts again at 0.
        t = t > 1.0f ? 0.0f : t + 0.013f;
    }
}
BENCHMARK(BM_SampleClip10Children30Curves);

// An eye-like controller: a looping idle with a cycle offset parameter and a triggered blink.
std::shared_ptr<AnimatorController> MakeController(std::shared_ptr<AnimationClip> clip) {
    auto controller = std::make_shared<AnimatorController>();
    // The order of the parameters matters, because the code below refers to them by index: 0 is
    // IdleOffset, 1 is Blink.
    controller->parameters.push_back({"IdleOffset", Animator::StringToHash("IdleOffset"), AnimatorControllerParameterType::Float});
    controller->parameters.push_back({"Blink", Animator::StringToHash("Blink"), AnimatorControllerParameterType::Trigger});
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    for (const char* name : {"Idle", "Blink"}) {
        AnimatorState s;
        s.name = name;
        s.nameHash = Animator::StringToHash(name);
        s.clip = clip;
        s.loop = true;
        layer.states.push_back(std::move(s));
    }
    layer.states[0].cycleOffsetParameter = 0;
    AnimatorStateTransition toBlink;
    toBlink.from = 0;
    toBlink.to = 1;
    toBlink.conditions.push_back({AnimatorConditionMode::If, 1, 0.0f});
    AnimatorStateTransition back;
    back.from = 1;
    back.to = 0;
    // This transition has no condition, so Blink returns to Idle by exit time alone.
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    layer.transitions = {toBlink, back};
    controller->layers.push_back(std::move(layer));
    return controller;
}

void BM_FrameOfAnimators(benchmark::State& state) {
    Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    auto controller = MakeController(MakeClip(2));
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = MakeRig("Eye", 2)->AddComponent<Animator>();
        a->controller = controller;
        // Offsets run from 0 to 0.45 in steps of 0.05, so the idles are not all at the same point
        // of the clip.
        a->SetFloat("IdleOffset", (i % 10) * 0.05f);
        animators.push_back(a);
    }
    long long frame = 0;
    for (auto _ : state) {
        // One animator blinks per frame, in turn: with 10 animators each is triggered every 10
        // frames, with 200 every 200 frames.
        animators[frame % animators.size()]->SetTrigger("Blink");
        rt.Frame();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfAnimators)->Arg(10)->Arg(200);

void BM_TwoBoneSolve(benchmark::State& state) {
    Runtime rt;
    auto* shoulder = Entik::Create("Shoulder")->transform();
    auto* elbow = Entik::Create("Elbow", shoulder)->transform();
    // Both bones are 1 long, so the arm reaches 2. The target lies about 1.56 away at z = 0 and
    // about 1.76 at the largest z, so it stays within reach with the elbow bent.
    elbow->set_localPosition({1, 0, 0});
    auto* hand = Entik::Create("Hand", elbow)->transform();
    hand->set_localPosition({0, -1, 0});
    float z = 0.0f;
    for (auto _ : state) {
        // The pose is not reset between rounds; each solve starts from where the last one left the
        // arm.
        AnimatorIKSolver::SolveTwoBone(*shoulder, *elbow, *hand, {1.2f, -1.0f, z}, 1.0f);
        z = z > 0.8f ? 0.0f : z + 0.01f;
    }
}
BENCHMARK(BM_TwoBoneSolve);

}  // namespace
