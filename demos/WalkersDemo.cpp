/*
 * Runs a walker through a small state machine that callbacks and Update advance together. The
 * first Update with a walker set starts the path search; the found-path callback starts the walk,
 * and the arrival callback starts the reach and its timer. Update then watches for a click or the
 * end of that timer to switch to the ragdoll.
 */
#include "demos/WalkersDemo.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/stage/HumanAnimatorIK.h"
#include "game/stage/NavMeshMover.h"
#include "game/stage/NavMeshTargetPoint.h"
#include "game/stage/RagdollToggle.h"

namespace vorro_app {

using namespace App::Core;

void DemoWalkerDirector::Reflect(engine::Reflector& r) {
    r("_walker", _walker);
    r("_targets", _targets);
    r("_reachFor", _reachFor);
    r("_lookAt", _lookAt);
    r("limpAfter", limpAfter_);
}

void DemoWalkerDirector::Begin() {
    auto* mover = _walker ? _walker->GetComponent<NavMeshMover>() : nullptr;
    if (!mover) {
        engine::Log::Error("DemoWalkerDirector: the walker has no NavMeshMover");
        return;
    }
    for (auto& t : _targets)
        if (t)
            if (auto* point = t->GetComponent<NavMeshTargetPoint>()) mover->AddTarget(point);
    // Subscribed before the searches start, so a path found at once is not missed. The arrival
    // callback is likewise handed over before Move.
    mover->delegateOnFoundPath += [this, mover](engine::Entik* target) {
        engine::Trace::Write("walker_path", {{"target", target->name()}});
        mover->PrepareMove([this] { Reached(); });
        mover->Move();
        if (auto* animator = _walker->GetComponent<engine::Animator>()) animator->SetBool("Walking", true);
        phase_ = Phase::Walking;
    };
    mover->StartAllSearchPaths();
}

void DemoWalkerDirector::Reached() {
    phase_ = Phase::Reaching;
    sinceReached_ = 0.0f;
    engine::Trace::Write("walker_reached", {});
    if (auto* animator = _walker->GetComponent<engine::Animator>()) animator->SetBool("Walking", false);
    if (auto* ik = _walker->GetComponent<HumanAnimatorIK>()) {
        // Both anchors are passed on even when their references are unset, as whatever get()
        // returns.
        ik->SetRightHandAnchor(_reachFor.get());
        ik->SetHeadAnchor(_lookAt.get());
    }
}

void DemoWalkerDirector::GoLimp() {
    phase_ = Phase::Limp;
    engine::Trace::Write("walker_limp", {});
    if (auto* ragdoll = _walker->GetComponent<RagdollToggle>()) {
        // The ragdoll is switched on before the push, which goes mainly along -z with a third as
        // much upward.
        ragdoll->RagdollOn();
        ragdoll->AddForce({0.0f, 0.5f, -1.5f}, engine::ForceMode::VelocityChange);
    }
}

void DemoWalkerDirector::Update() {
    if (!_walker) return;
    if (!begun_) {
        // The navigation mesh is baked when the scene starts; search from the first frame after.
        begun_ = true;
        // begun_ is already set, so a walker without a NavMeshMover is reported once and not
        // retried every frame.
        Begin();
        return;
    }
    // A click counts while searching, walking or reaching; the phase test keeps later clicks from
    // pushing the limp figure again.
    if (phase_ != Phase::Limp && engine::Input::GetMouseButtonDown(0)) {
        GoLimp();
        return;
    }
    if (phase_ == Phase::Reaching) {
        // Only time spent reaching counts, from the zero set on arrival.
        sinceReached_ += engine::Time::deltaTime();
        if (sinceReached_ >= limpAfter_) GoLimp();
    }
}

void RegisterWalkersDemoComponents(engine::ComponentRegistry& registry) { registry.Register<DemoWalkerDirector>(); }

}  // namespace vorro_app
