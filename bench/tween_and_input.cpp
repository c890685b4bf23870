// Costs of the per-frame helpers: tweens advancing, a shake, event streams notifying, and the
// input system folding a frame of events, and reading a scripted input file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/Tweens.h"

namespace {

// The tween step of one frame with N transform tweens playing (each as long as the run).
void BM_TweenStepTransforms(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.CreateScene("Main");
    auto& manager = engine::TweenManager::Get();
    for (int i = 0; i < state.range(0); ++i) {
        auto* t = engine::Entik::Create("T")->transform();
        engine::DoLocalMove(t, {1, 2, 3}, 1e6f).SetEase(engine::Ease::InOutSine);
    }
    rt.Frame();  // past the creation frame
    for (auto _ : state) manager.OnAfterUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenStepTransforms)->Arg(10)->Arg(100)->Arg(1000);

// One frame of a sequence of 20 members (the pop and camera patterns are 2 to 3).
void BM_TweenStepSequence(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.CreateScene("Main");
    auto* t = engine::Entik::Create("T")->transform();
    auto seq = engine::Sequence::Create();
    for (int i = 0; i < 20; ++i) seq.Append(engine::DoScale(t, 1.0f + i, 1e5f));
    rt.Frame();
    for (auto _ : state) engine::TweenManager::Get().OnAfterUpdate();
}
BENCHMARK(BM_TweenStepSequence);

// Building a camera shake's path and playing it through (0.5 s at 60 frames a second).
void BM_ShakeWhole(benchmark::State& state) {
    engine::Runtime rt;
    rt.SetFixedFrameTime(1.0f / 60.0f);
    rt.CreateScene("Main");
    auto* camera = engine::Entik::Create("Camera")->transform();
    auto& manager = engine::TweenManager::Get();
    rt.Frame();  // sets the frame time the steps below advance by
    for (auto _ : state) {
        auto shake = engine::DoShakePosition(camera, 0.5f, engine::Vector3{1, 0, 1});
        shake.core()->createdFrame = -1;  // playable at once
        for (int i = 0; i < 30 && shake.IsActive(); ++i) manager.OnAfterUpdate();
    }
}
BENCHMARK(BM_ShakeWhole);

// Publishing one value to N listeners.
void BM_SubjectOnNext(benchmark::State& state) {
    engine::Subject<int> subject;
    std::vector<engine::Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i) subs.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state) subject.OnNext(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubjectOnNext)->Arg(1)->Arg(4)->Arg(64);

// Changing an observable value with 4 listeners.
void BM_ReactivePropertySet(benchmark::State& state) {
    engine::ReactiveProperty<int> p(0);
    std::vector<engine::Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < 4; ++i) subs.push_back(p.Subscribe([&sum](int v) { sum += v; }));
    int v = 0;
    for (auto _ : state) p.set_value(++v);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReactivePropertySet);

// Folding a frame of a drag: one touch moving and the mouse following it.
void BM_InputFrameDrag(benchmark::State& state) {
    engine::Runtime rt;
    auto& input = engine::InputSystem::Get();
    input.ApplyFrame({{engine::InputEventType::TouchDown, {10, 10}, 0, 0}});
    float x = 10;
    std::vector<engine::InputEvent> events(2);
    for (auto _ : state) {
        x += 1;
        events[0] = {engine::InputEventType::TouchMove, {x, 10}, 0, 0};
        events[1] = {engine::InputEventType::MouseMove, {x, 10}};
        input.ApplyFrame(events);
    }
}
BENCHMARK(BM_InputFrameDrag);

// Reading a scripted input file of N events, written oldest first (as --record writes them) or
// newest first.
std::string ScriptText(int count, bool newestFirst) {
    std::string text = "{\"screen\": [540, 960], \"events\": [";
    for (int i = 0; i < count; ++i) {
        int frame = newestFirst ? count - i : i + 1;
        if (i) text += ",";
        text += "{\"frame\": " + std::to_string(frame) + ", \"type\": \"mouse_move\", \"x\": 41.4, \"y\": 559.1}";
    }
    return text + "]}";
}

void BM_ScriptedInputParse(benchmark::State& state) {
    std::string text = ScriptText(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto load = engine::ScriptedInput::Parse(text);
        benchmark::DoNotOptimize(load.input);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptedInputParse)->ArgsProduct({{20000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
