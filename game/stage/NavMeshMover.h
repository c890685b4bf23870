#pragma once
// Finds a way over the navigation mesh for the character it sits on — to the first reachable of
// several targets, or to one point — and hands the path's corners, levelled to the character's
// height, to the path mover on the same object, which walks them. The navigation agent only
// plans; it is switched off once the walk is prepared.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/DelegateDefine.h"
#include "game/stage/INavMeshTarget.h"
#include "game/stage/MoveAlongPositionsController.h"

namespace App::Core {

class NavMeshMover : public engine::Component {
    VORRO_COMPONENT_NS(NavMeshMover, "App.Core")

public:
    void AddTarget(INavMeshTarget* target);
    // Cycles through the targets, one attempt per frame, until one is reachable; nothing when a
    // search is held or there are no targets.
    void StartAllSearchPaths();
    void StopSearch();
    void SearchPath(engine::Vector3 point, std::function<void(bool)> callbackCanMove);
    void PrepareMove(std::function<void()> callbackReached);
    void Move();
    void Pause();

    bool HasPath() const { return _hasPath; }
    std::vector<engine::Transform*> TargetTransforms() const;
    // A search handle is held: an all-targets search still running, or a single-point search
    // (running or done) not yet cleared by StopSearch or PrepareMove.
    bool isSearchHeld() const { return holdingSearch_; }

    DelegateDefine::DelegateWithEntik delegateOnFoundPath;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine SearchAll();
    engine::Routine SearchOne(engine::Vector3 point, std::function<void(bool)> callbackCanMove);
    bool PathIsGood() const;

    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<MoveAlongPositionsController> _moveController;
    // Targets are components or plain objects the stage owns; a destroyed component target is
    // skipped (its Ref reads null).
    struct Target {
        INavMeshTarget* target = nullptr;
        engine::Ref<engine::Object> owner;  // set when the target is a scene object
        bool isObject = false;
        INavMeshTarget* Get() const { return isObject && !owner ? nullptr : target; }
    };
    std::vector<Target> _targets;
    engine::RoutineHandle search_;
    bool holdingSearch_ = false;  // a search handle is held (it outlives a finished single search)
    bool _hasPath = false;
};

}  // namespace App::Core
