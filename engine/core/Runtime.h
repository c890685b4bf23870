#pragma once
// The engine's one context: clock, scenes, live components, routines, deferred destroys and
// the modules (physics, rendering, audio...). Constructing a Runtime makes it current; the
// static facades (Time, SceneManager, Application...) read the current one. Tests build a
// fresh Runtime per case.
//
// One frame, in order:
//   1 input (modules' OnFrameBegin)
//   2 fixed steps of fixedDeltaTime scaled seconds each, as many as the frame needs:
//     pending Starts, FixedUpdate, modules' OnFixedStep (physics, contact callbacks),
//     routines waiting for the fixed step
//   3 pending Starts, then Update
//   4 routines waiting on a frame, time or predicate resume; modules' OnAfterUpdate (tweens)
//   5 LateUpdate, modules' OnLateUpdate
//   6 modules' OnRender
//   7 routines waiting for the end of the frame resume
//   8 deferred destroys; scene loads and unloads complete; modules' OnFrameEnd (web requests)
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class Entik;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Runs one frame. `realDelta` is the measured wall time since the last frame; with a fixed
    // frame time set it is ignored, so every run of the same inputs is the same.
    void Frame(float realDelta);
    void Frame() { Frame(fixedFrameTime_.value_or(1.0f / 60.0f)); }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void SetFixedFrameTime(std::optional<float> dt) { fixedFrameTime_ = dt; }
    std::optional<float> fixedFrameTime() const { return fixedFrameTime_; }

    TimeState& time() { return time_; }
    ApplicationState& application() { return application_; }
    RandomState& random() { return random_; }
    LayerTable& layers() { return layers_; }

    // The module of type M, created on first use.
    template <class M> M& Module() {
        auto key = std::type_index(typeid(M));
        auto it = modules_.find(key);
        if (it == modules_.end()) {
            auto module = std::make_unique<M>();
            M* raw = module.get();
            modules_.emplace(key, std::move(module));
            SortModules();
            return *raw;
        }
        return static_cast<M&>(*it->second);
    }
    template <class M> M* FindModule() const {
        auto it = modules_.find(std::type_index(typeid(M)));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second.get());
    }

    // Scenes.
    Scene* CreateScene(const std::string& name);
    Scene* activeScene() const { return activeScene_.get(); }
    bool SetActiveScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* GetLoaded(const std::string& name) const;
    Scene* dontDestroyScene() const { return dontDestroy_.get(); }
    // Loads a scene at once, outside any frame (the program's first scene).
    bool LoadSceneNow(const std::string& name);
    bool RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op, bool nextFrame);
    std::shared_ptr<AsyncOperation> RequestUnload(Scene* scene);
    SceneSource& sceneSource() { return sceneSource_; }
    Event<Scene*, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    Event<Scene*>& sceneUnloaded() { return sceneUnloaded_; }
    Event<Scene*, Scene*>& activeSceneChanged() { return activeSceneChanged_; }
    // Every root of the loaded scenes, the never-unloaded scene last.
    void CollectRoots(std::vector<Entik*>& out) const;

    // Lifecycle, used by Entik, Component and the asset layer.
    void OnComponentAttached(Component* c);
    void RefreshActivation(Entik* e);
    void SetComponentEnabled(Component* c, bool enabled);
    void QueueDestroy(Object* object);
    void DestroyNow(Object* object);
    // While a batch is open, new components wait for their Awake and OnEnable until the batch
    // closes, so a whole scene or copy is wired before any of it runs.
    void BeginLifecycleBatch() { ++batchDepth_; }
    void EndLifecycleBatch();

    // Routines.
    template <class T> RoutineHandle StartRoutine(Component* owner, Task<T> task) {
        auto handle = task.Release();
        if (!handle) return {};
        return Launch(owner, handle, &handle.promise(), [](std::coroutine_handle<> h) { h.destroy(); });
    }
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(Component* owner);
    size_t runningRoutineCount() const { return routines_.size(); }

    size_t liveComponentCount() const;
    // The frame's walks over live components. A component leaves one for good when the hook's base
    // (which does nothing) is reached: its type has nothing to do there.
    static constexpr int kFixedUpdatePhase = 0, kUpdatePhase = 1, kLateUpdatePhase = 2, kPhases = 3;
    void LeavePhase(Component* c, int phase);
    size_t componentsInPhase(int phase) const;
    long long fixedStepCount() const { return fixedStepCount_; }
    bool inEndOfFrame() const { return phaseEndOfFrame_; }
    void PauseApplication(bool paused);

private:
    RoutineHandle Launch(Component* owner, std::coroutine_handle<> top, detail::PromiseBase* promise,
                         void (*destroyTop)(std::coroutine_handle<>));
    void ResumeRoutine(const std::shared_ptr<detail::RoutineRun>& run);
    void ResumeRoutines(detail::WaitKind phase);
    bool WaitSatisfied(const detail::WaitState& wait, detail::WaitKind phase) const;
    void ReapRoutines();
    void DestroyRoutine(detail::RoutineRun& run);

    void ProcessStarts();
    template <class F> void ForEachLive(int phase, F&& f);
    void Unlist(Component* c);
    void CompactLive();
    void Awaken(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void ApplyActivation(Entik* e, bool parentActive);
    void DestroyEntikNow(Entik* e);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void ProcessSceneRequests();
    void UnloadNow(Scene* scene);
    void SortModules();
    void ForEachModule(const std::function<void(EngineModule&)>& f);

    struct SceneRequest {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        Ref<Scene> unload;
        bool isUnload = false;
        long long dueFrame = 0;
        std::shared_ptr<AsyncOperation> op;
    };

    Runtime* previous_ = nullptr;
    TimeState time_;
    ApplicationState application_;
    RandomState random_;
    LayerTable layers_;
    std::optional<float> fixedFrameTime_;
    int frameDepth_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Ref<Scene> activeScene_;
    std::vector<SceneRequest> sceneRequests_;
    SceneSource sceneSource_;
    Event<Scene*, LoadSceneMode> sceneLoaded_;
    Event<Scene*> sceneUnloaded_;
    Event<Scene*, Scene*> activeSceneChanged_;

    std::vector<Component*> live_;
    bool liveDirty_ = false;
    // Per walk, the live components still in it, in the order of live_.
    std::vector<Component*> phases_[kPhases];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batch_;

    std::vector<std::shared_ptr<detail::RoutineRun>> routines_;
    bool phaseEndOfFrame_ = false;
    long long fixedStepCount_ = 0;
    int destroyingNow_ = 0;

    std::map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleOrder_;
};

}  // namespace engine
