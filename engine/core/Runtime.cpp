/*
 * Drives one game world per thread: it advances time, calls component and module hooks in a fixed
 * order each frame, and performs the destructions, scene changes and routine resumptions they ask
 * for. Components enter through OnComponentAttached, get Awake and OnEnable from the lifecycle
 * methods, and get Start from a queue before their first update. Hooks may re-enter nearly
 * everything here, so lists are moved or copied before being walked, removed components leave null
 * slots until CompactLive, and Ref handles reveal objects that died meanwhile. Destroy and scene
 * requests wait in queues that Frame empties near its end.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// The current runtime; one per thread so parallel test programs never share one.
thread_local Runtime* gCurrent = nullptr;
// Start hooks can enable further components that need a Start, and OnDestroy can queue further
// destructions. These caps stop such a chain from holding a frame forever; whatever is left stays
// queued for the next call.
constexpr int kMaxStartPasses = 16;
constexpr int kMaxDestroyPasses = 16;
}  // namespace

// Runtimes nest on a thread: the new one becomes current and remembers the one before, which the
// destructor restores. They must therefore be destroyed in reverse order of creation.
Runtime::Runtime() : previous_(gCurrent) {
    gCurrent = this;
    dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad");
    dontDestroy_->isLoaded_ = true;
}

Runtime::~Runtime() {
    // Scenes go first so components can still reach the modules in OnDestroy.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) (*it)->unloading_ = true;
    while (!scenes_.empty()) UnloadNow(scenes_.back().get());
    // The persistent scene goes after the ordinary ones. It is not in scenes_, so its roots are
    // destroyed here, from a copy because DestroyEntikNow takes each root out of the scene.
    if (dontDestroy_) {
        dontDestroy_->unloading_ = true;
        auto roots = dontDestroy_->GetRootEntiks();
        for (auto* root : roots) DestroyEntikNow(root);
        dontDestroy_.reset();
    }
    routines_.clear();
    // moduleOrder_ holds raw pointers into modules_, so it is emptied before the modules are
    // freed.
    moduleOrder_.clear();
    modules_.clear();
    gCurrent = previous_;
}

Runtime& Runtime::Current() {
    assert(gCurrent && "no engine::Runtime exists on this thread");
    return *gCurrent;
}

bool Runtime::HasCurrent() { return gCurrent != nullptr; }

// Removed components leave null slots until CompactLive, so the list's size alone would count too
// many.
size_t Runtime::liveComponentCount() const {
    return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c; }));
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::Frame(float realDelta) {
    if (frameDepth_ > 0) {
        Log::Error("Runtime.Frame: a frame cannot start inside another frame");
        return;
    }
    ++frameDepth_;
    // A set fixedFrameTime_ replaces the measured delta; otherwise a negative delta counts as
    // zero. The cap applies to game time but not to realtimeSinceStartup. With a delta of 0.5, a
    // maximum of 0.1 and a timeScale of 2, deltaTime is 0.2, unscaledTime grows by 0.1 and
    // realtimeSinceStartup by 0.5.
    float dt = fixedFrameTime_ ? *fixedFrameTime_ : std::max(0.0f, realDelta);
    float unscaled = std::min(dt, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;
    time_.realtimeSinceStartup += dt;

    // 1 input
    ForEachModule([](EngineModule& m) { m.OnFrameBegin(); });

    // 2 fixed steps
    while (time_.fixedDeltaTime > 0.0f && time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
        // Fixed time catches up with game time in whole steps, and the remainder carries over.
        // With steps of 0.02, fixedTime 0 and time 0.05, steps end at 0.02 and 0.04; the last 0.01
        // waits for a later frame. The 1e-9 in the condition keeps rounding from delaying a step
        // that is exactly due.
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Repeated in every step so that a component enabled by an earlier step gets its Start
        // before its first FixedUpdate.
        ProcessStarts();
        ForEachLive(kFixedUpdatePhase, [](Component* c) { c->FixedUpdate(); });
        float fdt = time_.fixedDeltaTime;
        ForEachModule([fdt](EngineModule& m) { m.OnFixedStep(fdt); });
        // Counted before the routines resume, because WaitSatisfied requires the count to be
        // strictly greater than the value stored in the wait.
        ++fixedStepCount_;
        time_.inFixedStep = false;
        ResumeRoutines(detail::WaitKind::FixedUpdate);
    }

    // 3 Start, Update
    ProcessStarts();
    ForEachLive(kUpdatePhase, [](Component* c) { c->Update(); });

    // 4 routines, tweens
    ResumeRoutines(detail::WaitKind::NextFrame);
    ForEachModule([](EngineModule& m) { m.OnAfterUpdate(); });

    // 5 LateUpdate
    ForEachLive(kLateUpdatePhase, [](Component* c) { c->LateUpdate(); });
    ForEachModule([](EngineModule& m) { m.OnLateUpdate(); });

    // 6 render
    ForEachModule([](EngineModule& m) { m.OnRender(); });

    // 7 end of frame
    phaseEndOfFrame_ = true;
    ResumeRoutines(detail::WaitKind::EndOfFrame);
    phaseEndOfFrame_ = false;

    // 8 destroys, scene changes, polling
    ProcessDestroys();
    ProcessSceneRequests();
    ProcessDestroys();
    ForEachModule([](EngineModule& m) { m.OnFrameEnd(); });
    // Slots may move only now, when no ForEachLive walk of this frame is still using its indices.
    CompactLive();
    --frameDepth_;
}

// Walks by index because a callback may add components and make the vector reallocate. Callbacks
// may also remove components: that nulls a slot without shifting the others, so nobody is skipped
// or called twice.
template <class F> void Runtime::ForEachLive(int phase, F&& f) {
    // Components added during the walk wait for the next one (they have not started yet).
    std::vector<Component*>& list = phases_[phase];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enabledCalled_) f(c);
    }
}

// Takes the component out of one phase list by nulling its slot, which is allowed during a walk.
// An invalid phase or a second call does nothing, since the slot index is -1 after the first.
void Runtime::LeavePhase(Component* c, int phase) {
    if (phase < 0 || phase >= kPhases) return;
    int& slot = c->phaseIndex_[phase];
    std::vector<Component*>& list = phases_[phase];
    // Only this runtime's own slot: a component of another runtime is left as it is.
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != c) return;
    list[slot] = nullptr;
    slot = -1;
    liveDirty_ = true;
}

size_t Runtime::componentsInPhase(int phase) const {
    if (phase < 0 || phase >= kPhases) return 0;
    return static_cast<size_t>(std::count_if(phases_[phase].begin(), phases_[phase].end(), [](Component* c) { return c; }));
}

void Runtime::Unlist(Component* c) {
    if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) && live_[c->liveIndex_] == c) {
        live_[c->liveIndex_] = nullptr;
        liveDirty_ = true;
    }
    c->liveIndex_ = -1;
    for (int phase = 0; phase < kPhases; ++phase) LeavePhase(c, phase);
}

// Slides the remaining components down over the null slots, keeping their order, and writes each
// new position back into the component. For [A, null, B], B moves from index 2 to 1 and the size
// becomes 2. Without the write-back, LeavePhase and Unlist would no longer find their slots.
void Runtime::CompactLive() {
    if (!liveDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[r]->liveIndex_ = static_cast<int>(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    for (int phase = 0; phase < kPhases; ++phase) {
        std::vector<Component*>& list = phases_[phase];
        size_t kept = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->phaseIndex_[phase] = static_cast<int>(kept);
            list[kept++] = list[r];
        }
        list.resize(kept);
    }
    liveDirty_ = false;
}

void Runtime::ProcessStarts() {
    for (int pass = 0; pass < kMaxStartPasses && !pendingStarts_.empty(); ++pass) {
        // Moved out first because Start may activate components, which appends to pendingStarts_;
        // the next pass picks those up.
        auto pending = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even when Start is skipped below, otherwise ActivateComponent would believe
            // the component is still queued and never queue it again.
            c->pendingStart_ = false;
            if (c->started_ || !c->enabledCalled_) continue;  // re-queued when enabled
            c->started_ = true;
            c->Start();
        }
    }
}

void Runtime::SortModules() {
    moduleOrder_.clear();
    for (auto& [key, m] : modules_) moduleOrder_.push_back(m.get());
    // Modules with equal Order() keep the order in which modules_ yields them.
    std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                     [](EngineModule* a, EngineModule* b) { return a->Order() < b->Order(); });
}

void Runtime::ForEachModule(const std::function<void(EngineModule&)>& f) {
    // The copy holds raw pointers, so a module must stay alive until the round is over.
    auto order = moduleOrder_;  // a hook may create another module
    for (auto* m : order) f(*m);
}

void Runtime::PauseApplication(bool paused) {
    std::vector<Entik*> roots;
    CollectRoots(roots);
    for (Entik* root : roots)
        for (auto* c : root->GetComponentsInChildren<Component>(false))
            if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Runtime::OnComponentAttached(Component* c) {
    // Transforms get no lifecycle hooks, so they are never listed.
    if (dynamic_cast<Transform*>(c)) return;
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    for (int phase = 0; phase < kPhases; ++phase) {
        // Each component remembers its slot in every phase list, so that LeavePhase can clear it
        // without searching.
        c->phaseIndex_[phase] = static_cast<int>(phases_[phase].size());
        phases_[phase].push_back(c);
    }
    // While a batch is open the hooks wait, so that Awake does not run on a half-built hierarchy.
    // EndLifecycleBatch runs them later.
    if (batchDepth_ > 0) {
        batch_.emplace_back(c);
        return;
    }
    if (c->entik()->activeInHierarchy()) {
        Awaken(c);
        ActivateComponent(c);
    }
}

void Runtime::EndLifecycleBatch() {
    if (batchDepth_ == 0) return;
    // Batches nest, and only the outermost end runs the hooks. By then the depth is zero, so
    // components attached by those hooks are awakened at once instead of joining the batch.
    if (--batchDepth_ > 0) return;
    auto batch = std::move(batch_);
    batch_.clear();
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || !c->entik()->activeInHierarchy()) continue;
        Awaken(c);
        // Awake may have destroyed the component, so the handle is read again before c is used.
        if (ref.get()) ActivateComponent(c);
    }
}

void Runtime::Awaken(Component* c) {
    if (c->awoken_) return;
    // Set before the call so that an Awake which enables its own component, and so comes back
    // here, does not run twice.
    c->awoken_ = true;
    c->Awake();
}

// Sends OnEnable once per activation; enabledCalled_ pairs it with the OnDisable in
// DeactivateComponent. The first activation also queues Start, and pendingStart_ keeps quick
// off-and-on switching from queuing it twice.
void Runtime::ActivateComponent(Component* c) {
    if (!c->enabled_ || c->enabledCalled_ || c->IsDestroying()) return;
    if (!c->entik()->activeInHierarchy()) return;
    c->enabledCalled_ = true;
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStarts_.emplace_back(c);
    }
    c->OnEnable();
}

void Runtime::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Runtime::SetComponentEnabled(Component* c, bool enabled) {
    c->enabled_ = enabled;
    // On an inactive entik or inside a batch only the flag changes; ActivateComponent reads it
    // when activation comes. Unlike ApplyActivation, disabling here does not stop the component's
    // routines.
    if (!c->entik()->activeInHierarchy() || batchDepth_ > 0) return;
    if (enabled) {
        Awaken(c);
        ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

void Runtime::RefreshActivation(Entik* e) {
    Transform* parent = e->transform()->parent();
    // A root has no parent to ask, so it counts as active only while it belongs to a scene; a
    // detached tree stays inactive.
    bool parentActive = parent ? parent->entik()->activeInHierarchy() : e->scene() != nullptr;
    ApplyActivation(e, parentActive);
}

void Runtime::ApplyActivation(Entik* e, bool parentActive) {
    bool active = e->activeSelf_ && parentActive && !e->IsDestroying();
    // The children's state depends on this entik only through activeInHierarchy_, so when that is
    // unchanged the whole subtree can be skipped.
    if (active == e->activeInHierarchy_) return;
    e->activeInHierarchy_ = active;
    Ref<Entik> self(e);

    // Switching off sends its hooks even inside a batch. Switching on inside a batch only updates
    // the flags, and components attached during the batch get their hooks from EndLifecycleBatch.
    if (batchDepth_ == 0 || !active) {
        // Hooks may add or remove components, so the walk uses handles to those present now.
        std::vector<Ref<Component>> comps;
        for (auto& c : e->components_) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c == e->transform_) continue;
            if (active) {
                if (!e->activeInHierarchy_) break;  // an earlier hook switched it off again
                Awaken(c);
                if (ref.get()) ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                StopRoutines(c);
            }
        }
    }
    if (!self) return;
    std::vector<Ref<Entik>> children;
    for (auto& child : e->transform_->children_) children.emplace_back(child.get());
    // Passes the entik's current state rather than the local value, because a hook above may have
    // switched it again.
    for (auto& child : children)
        if (child) ApplyActivation(child.get(), e->activeInHierarchy_);
}

// Queued as a handle, so an object queued twice, or destroyed earlier by other means, is simply
// skipped when its turn comes.
void Runtime::QueueDestroy(Object* object) { pendingDestroys_.emplace_back(object); }

void Runtime::ProcessDestroys() {
    for (int pass = 0; pass < kMaxDestroyPasses && !pendingDestroys_.empty(); ++pass) {
        auto pending = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : pending)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (destroyingNow_ > 0) {
        // Destroy called from inside OnDisable/OnDestroy of another destruction: finish that one first.
        object->MarkDestroying();
        pendingDestroys_.emplace_back(object);
        return;
    }
    // Transform is tested before Component because a transform is a component too and would
    // otherwise be removed from its entik alone.
    if (auto* e = dynamic_cast<Entik*>(object)) {
        DestroyEntikNow(e);
    } else if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying a Transform is not allowed; destroying its entik '" + t->entik()->name() + "' instead");
        DestroyEntikNow(t->entik());
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    } else if (auto* s = dynamic_cast<Scene*>(object)) {
        UnloadNow(s);
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    ++destroyingNow_;
    c->MarkDestroying();
    // Handles still resolve during OnDisable and OnDestroy and are cut only afterwards. OnDestroy
    // is sent only to a component whose Awake ran.
    if (c->entik()->IsInWorld()) {
        DeactivateComponent(c);
        StopRoutines(c);
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    Unlist(c);
    c->Invalidate();
    --destroyingNow_;
    auto owned = c->entik()->DetachComponent(c);
}

void Runtime::DestroyEntikNow(Entik* root) {
    ++destroyingNow_;
    // Destruction goes through the whole tree in stages: mark everything, disable everything, send
    // every OnDestroy, then cut the handles. An OnDestroy can thus still reach its parents and
    // children, all of which have already had their OnDisable.
    std::vector<Entik*> all;
    root->VisitHierarchy([&](Entik* e) { all.push_back(e); }, true);
    bool inWorld = root->IsInWorld();
    for (Entik* e : all) e->MarkDestroying();
    if (inWorld) {
        for (Entik* e : all)
            for (auto& c : e->components_) {
                DeactivateComponent(c.get());
                StopRoutines(c.get());
            }
        for (Entik* e : all)
            for (size_t i = 0; i < e->components_.size(); ++i) {
                Component* c = e->components_[i].get();
                c->MarkDestroying();
                if (c->awoken_) {
                    c->awoken_ = false;
                    c->OnDestroy();
                }
            }
    }
    for (Entik* e : all) {
        e->activeInHierarchy_ = false;
        for (auto& c : e->components_) {
            Unlist(c.get());
            c->Invalidate();
        }
        e->Invalidate();
    }
    --destroyingNow_;

    // The parent or the scene gives up ownership here, and the tree is freed when this pointer
    // leaves scope, after all hooks have run and all handles are cut.
    std::unique_ptr<Entik> owned;
    if (Transform* parent = root->transform_->parent_) owned = parent->TakeChild(root);
    else if (root->scene_) owned = root->scene_->TakeRoot(root);
    // A detached tree belongs to whoever holds it; its handles are already cut.
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* Runtime::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene* s = scenes_.back().get();
    s->isLoaded_ = true;
    // The first scene becomes active silently: activeSceneChanged_ is not invoked on this path.
    if (!activeScene_) activeScene_ = Ref<Scene>(s);
    return s;
}

bool Runtime::SetActiveScene(Scene* scene) {
    // The persistent scene can never be active. Choosing the scene that is already active succeeds
    // without an event.
    if (!scene || !scene->isLoaded_ || scene == dontDestroy_.get()) return false;
    Scene* previous = activeScene_.get();
    if (previous == scene) return true;
    activeScene_ = Ref<Scene>(scene);
    activeSceneChanged_.Invoke(previous, scene);
    return true;
}

Scene* Runtime::GetLoaded(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->isLoaded_ && s->name() == name) return s.get();
    return nullptr;
}

void Runtime::CollectRoots(std::vector<Entik*>& out) const {
    for (auto& s : scenes_) {
        if (s->unloading_) continue;
        for (auto& r : s->roots_) out.push_back(r.get());
    }
    if (dontDestroy_)
        for (auto& r : dontDestroy_->roots_) out.push_back(r.get());
}

bool Runtime::RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op,
                          bool nextFrame) {
    // An unknown name fails at once: the operation is already done and failed on return, and its
    // completed event is not invoked.
    if (!sceneSource_.exists || !sceneSource_.exists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the asset registry");
        if (op) {
            op->failed = true;
            op->isDone = true;
        }
        return false;
    }
    SceneRequest request;
    request.name = name;
    request.mode = mode;
    // A request made between frames belongs to the coming frame.
    long long current = frameDepth_ > 0 ? time_.frameCount : time_.frameCount + 1;
    // During frame 10 a plain request is due in frame 10 and a nextFrame request in 11. Between
    // frames 10 and 11 they are due in 11 and 12.
    request.dueFrame = current + (nextFrame ? 1 : 0);
    request.op = std::move(op);
    sceneRequests_.push_back(std::move(request));
    return true;
}

bool Runtime::LoadSceneNow(const std::string& name) {
    if (!RequestLoad(name, LoadSceneMode::Single, nullptr, false)) return false;
    // RequestLoad has just appended this request, so back() is the right one. Making it due now
    // lets the next call run it, along with any other request already due.
    sceneRequests_.back().dueFrame = time_.frameCount;
    ProcessSceneRequests();
    return GetLoaded(name) != nullptr;
}

std::shared_ptr<AsyncOperation> Runtime::RequestUnload(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->isLoaded_ || scene == dontDestroy_.get()) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        op->failed = true;
        op->isDone = true;
        return op;
    }
    SceneRequest request;
    request.isUnload = true;
    // Kept as a handle: if the scene is gone by the due frame, the request completes without doing
    // anything.
    request.unload = Ref<Scene>(scene);
    request.name = scene->name();
    request.dueFrame = (frameDepth_ > 0 ? time_.frameCount : time_.frameCount + 1) + 1;
    request.op = op;
    sceneRequests_.push_back(std::move(request));
    return op;
}

void Runtime::ProcessSceneRequests() {
    // Due requests are taken out before running because hooks and listeners may add new ones to
    // sceneRequests_.
    std::vector<SceneRequest> due;
    for (auto it = sceneRequests_.begin(); it != sceneRequests_.end();) {
        if (it->dueFrame <= time_.frameCount) {
            due.push_back(std::move(*it));
            it = sceneRequests_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& request : due) {
        if (request.isUnload) {
            if (Scene* s = request.unload.get()) UnloadNow(s);
        } else {
            if (request.mode == LoadSceneMode::Single)
                while (!scenes_.empty()) UnloadNow(scenes_.front().get());
            scenes_.push_back(std::make_unique<Scene>(request.name));
            Scene* scene = scenes_.back().get();
            // Awake or OnEnable may unload this very scene while the batch ends, so the handle is
            // checked before the scene is used again.
            Ref<Scene> sceneRef(scene);
            BeginLifecycleBatch();
            bool built = sceneSource_.build && sceneSource_.build(request.name, *scene);
            // Set before the batch ends so that Awake and OnEnable already see the scene as
            // loaded.
            scene->isLoaded_ = built;
            EndLifecycleBatch();
            if (!built) {
                Log::Error("Scene '" + request.name + "' could not be read; nothing was loaded");
                // Removes whatever a failed build left behind. isLoaded_ is false, so no
                // sceneUnloaded_ event follows.
                if (sceneRef) UnloadNow(scene);
                if (request.op) request.op->failed = true;
            } else if (sceneRef) {
                // An additive scene becomes active only when there is no active one. Listeners of
                // sceneLoaded_ therefore see the active scene already settled.
                if (request.mode == LoadSceneMode::Single || !activeScene_) SetActiveScene(scene);
                sceneLoaded_.Invoke(scene, request.mode);
            }
        }
        if (request.op) {
            // Failed loads complete too, so listeners must read failed to tell the outcomes apart.
            request.op->progress = 1.0f;
            request.op->isDone = true;
            request.op->completed.Invoke();
        }
    }
}

void Runtime::UnloadNow(Scene* scene) {
    scene->unloading_ = true;
    // Modules are told while the scene's entiks still exist.
    ForEachModule([scene](EngineModule& m) { m.OnSceneUnloading(*scene); });
    auto roots = scene->GetRootEntiks();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Ref<Entik> r(*it);
        if (r) DestroyEntikNow(r.get());
    }
    bool wasLoaded = scene->isLoaded_;
    scene->isLoaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    // The persistent scene is not in scenes_, so for it there is nothing to free or announce.
    if (it == scenes_.end()) return;
    // Keeps the scene alive until the end of the function, so listeners of sceneUnloaded_ receive
    // a valid pointer.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (activeScene_.get() == scene) {
        // Reset first, so activeSceneChanged_ reports null as the previous scene instead of the
        // one being unloaded.
        activeScene_.Reset();
        for (auto& s : scenes_)
            if (s->isLoaded_) {
                SetActiveScene(s.get());
                break;
            }
    }
    if (wasLoaded) sceneUnloaded_.Invoke(scene);
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Runtime::Launch(Component* owner, std::coroutine_handle<> top, detail::PromiseBase* promise,
                              void (*destroyTop)(std::coroutine_handle<>)) {
    if (!owner || !owner->entik() || !owner->entik()->activeInHierarchy()) {
        Log::Error(std::string("Coroutine couldn't be started because the entik '") +
                   (owner && owner->entik() ? owner->entik()->name() : std::string("?")) + "' is inactive or gone");
        // The coroutine frame belongs to this call, so a refused routine must be destroyed here or
        // it would leak.
        destroyTop(top);
        return {};
    }
    auto run = std::make_shared<detail::RoutineRun>();
    run->top = top;
    run->leaf = top;
    run->owner = owner;
    run->destroyTop = destroyTop;
    // The promise keeps a raw pointer, which nested tasks copy when awaited; the shared pointer in
    // routines_ keeps the run alive behind it.
    promise->run = run.get();
    routines_.push_back(run);
    RoutineHandle handle{std::weak_ptr<detail::RoutineRun>(run)};
    // Runs the routine up to its first wait before returning, so the returned handle may already
    // report it as ended. It is listed beforehand so that StopRoutines can find it during this
    // first stretch.
    ResumeRoutine(run);
    return handle;
}

// Continues the innermost coroutine, not the top one. A stop requested while it runs only sets
// cancelled, since a running frame must not be destroyed; the frame is dropped here once it
// suspends. The old wait is cleared first, so a routine that suspends without setting a new one is
// not woken again.
void Runtime::ResumeRoutine(const std::shared_ptr<detail::RoutineRun>& run) {
    run->running = true;
    run->wait = {};
    run->leaf.resume();
    run->running = false;
    if (run->finished || run->cancelled) DestroyRoutine(*run);
}

void Runtime::DestroyRoutine(detail::RoutineRun& run) {
    run.finished = true;
    if (run.top && run.destroyTop) {
        // The handle is emptied before the frame is destroyed, so destructors in it that come back
        // here cannot destroy it twice. Nested tasks live inside the frames awaiting them and go
        // with the top one, so leaf only needs clearing.
        auto top = std::exchange(run.top, {});
        run.destroyTop(top);
    }
    run.leaf = {};
}

bool Runtime::WaitSatisfied(const detail::WaitState& w, detail::WaitKind phase) const {
    using K = detail::WaitKind;
    switch (phase) {
        case K::FixedUpdate:
            return w.kind == K::FixedUpdate && static_cast<double>(fixedStepCount_) > w.until;
        case K::EndOfFrame:
            // A wait set during Update of frame 7 ends in frame 7; one set while the end-of-frame
            // routines of frame 7 are resuming waits for frame 8. Otherwise a routine looping on
            // this wait could be woken again in the same phase.
            return w.kind == K::EndOfFrame && (w.setFrame < time_.frameCount || !w.setInEndOfFrame);
        default:
            break;
    }
    // No other wait ends in the frame that set it: a WaitForSeconds of 0 set in frame 7 resumes in
    // frame 8 at the earliest.
    if (w.setFrame >= time_.frameCount) return false;
    switch (w.kind) {
        case K::NextFrame: return true;
        case K::ScaledTime: return time_.time + 1e-9 >= w.until;
        case K::RealTime: return time_.realtimeSinceStartup + 1e-9 >= w.until;
        // A missing predicate ends the wait, for both Until and While, rather than blocking the
        // routine forever.
        case K::Until: return !w.predicate || w.predicate();
        case K::While: return !w.predicate || !w.predicate();
        default: return false;
    }
}

void Runtime::ResumeRoutines(detail::WaitKind phase) {
    // The copy keeps each run alive while it is resumed and leaves routines launched meanwhile for
    // a later phase.
    auto snapshot = routines_;
    for (auto& run : snapshot) {
        if (run->finished || run->cancelled || run->running) continue;
        if (WaitSatisfied(run->wait, phase)) ResumeRoutine(run);
    }
    ReapRoutines();
}

void Runtime::ReapRoutines() {
    // A cancelled routine that is still running stays listed until ResumeRoutine has destroyed its
    // frame.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& r) { return r->finished || (r->cancelled && !r->running); }),
                    routines_.end());
}

void Runtime::StopRoutine(const RoutineHandle& handle) {
    auto run = handle.lock();
    if (!run || run->finished) return;
    run->cancelled = true;
    // A routine stopping itself is running, so only the flag is set and ResumeRoutine finishes the
    // job.
    if (!run->running) DestroyRoutine(*run);
}

// Stopped runs stay in routines_ until ReapRoutines erases them, so the list is not reshuffled
// under this loop.
void Runtime::StopRoutines(Component* owner) {
    for (auto& run : routines_) {
        if (run->owner != owner || run->finished) continue;
        run->cancelled = true;
        if (!run->running) DestroyRoutine(*run);
    }
}

}  // namespace engine
