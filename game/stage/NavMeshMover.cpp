/*
 * Plans a walk with the navigation agent and passes its corners to the path mover. A search (all
 * targets or a single point) runs as a coroutine held in search_, and holdingSearch_ guards that
 * handle. The usual order is a search, then PrepareMove once a path is reported, then Move.
 * PrepareMove stops the search and switches the agent off, and the next search switches it on
 * again.
 */
#include "game/stage/NavMeshMover.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"

namespace App::Core {

using engine::Vector3;

void NavMeshMover::Awake() {
    _navMeshAgent = engine::Ref<engine::NavMeshAgent>(GetComponent<engine::NavMeshAgent>());
    if (_navMeshAgent) _navMeshAgent->set_stoppingDistance(0.0f);
    else engine::Log::Error("NavMeshMover on '" + entik()->name() + "': no NavMeshAgent on its object");
    _moveController = engine::Ref<MoveAlongPositionsController>(GetComponent<MoveAlongPositionsController>());
    if (!_moveController)
        engine::Log::Error("NavMeshMover on '" + entik()->name() + "': no MoveAlongPositionsController on its object");
}

void NavMeshMover::OnDestroy() { StopSearch(); }

// Targets are kept in the order added, which is the order they are tried in. One that is not an
// engine object has no Ref to watch it, so it must outlive its use here.
void NavMeshMover::AddTarget(INavMeshTarget* target) {
    if (!target) return;
    Target t;
    t.target = target;
    if (auto* object = dynamic_cast<engine::Object*>(target)) {
        t.owner = engine::Ref<engine::Object>(object);
        t.isObject = true;
    }
    _targets.push_back(t);
}

std::vector<engine::Transform*> NavMeshMover::TargetTransforms() const {
    std::vector<engine::Transform*> out;
    for (const auto& t : _targets)
        if (INavMeshTarget* target = t.Get()) out.push_back(target->GetTransform());
    return out;
}

// A partial path does not count, nor does one with fewer than two corners, which has no stretch to
// walk.
bool NavMeshMover::PathIsGood() const {
    return _navMeshAgent && _navMeshAgent->pathStatus() == engine::NavMeshPathStatus::PathComplete &&
           _navMeshAgent->hasPath() && _navMeshAgent->path().corners.size() >= 2;
}

void NavMeshMover::StartAllSearchPaths() {
    // A finished single-point search still counts as held, so StopSearch or PrepareMove has to
    // come before this call can start anything.
    if (holdingSearch_ || _targets.empty() || !_navMeshAgent) return;
    holdingSearch_ = true;
    search_ = StartCoroutine(SearchAll());
}

engine::Routine NavMeshMover::SearchAll() {
    _hasPath = false;
    _navMeshAgent->set_enabled(true);
    size_t i = 0;
    for (;;) {
        INavMeshTarget* target = i < _targets.size() ? _targets[i].Get() : nullptr;
        if (target && target->IsEnable() && _navMeshAgent) {
            _navMeshAgent->SetDestination(target->GetTransform()->position());
            while (_navMeshAgent && _navMeshAgent->pathPending()) co_await engine::WaitForEndOfFrame{};
            // The target is fetched again because it may have been destroyed or disabled during
            // the wait.
            target = _targets[i].Get();
            if (target && target->IsEnable() && PathIsGood()) {
                _hasPath = true;
                // The hold is released before the delegate runs, so a handler can call PrepareMove
                // at once and its StopSearch finds nothing to stop.
                holdingSearch_ = false;
                search_ = {};
                if (delegateOnFoundPath) delegateOnFoundPath(target->GetTransform()->entik());
                co_return;
            }
        }
        // Wraps round to the first target, so with three targets index 2 is followed by 0. The
        // list is not empty here, since StartAllSearchPaths refuses an empty one.
        i = (i + 1) % _targets.size();
        co_await engine::WaitForEndOfFrame{};
    }
}

void NavMeshMover::SearchPath(Vector3 point, std::function<void(bool)> callbackCanMove) {
    // A new point replaces the search in progress, whose callback is then not called.
    StopSearch();
    if (!_navMeshAgent) {
        if (callbackCanMove) callbackCanMove(false);
        return;
    }
    holdingSearch_ = true;
    search_ = StartCoroutine(SearchOne(point, std::move(callbackCanMove)));
}

engine::Routine NavMeshMover::SearchOne(Vector3 point, std::function<void(bool)> callbackCanMove) {
    _hasPath = false;
    _navMeshAgent->set_enabled(true);
    _navMeshAgent->SetDestination(point);
    co_await engine::WaitForEndOfFrame{};
    while (_navMeshAgent && _navMeshAgent->pathPending()) co_await engine::WaitForEndOfFrame{};
    // The callback gets false when no complete path was found, and also when the agent vanished
    // during the wait.
    bool good = PathIsGood();
    if (good) _hasPath = true;
    if (callbackCanMove) callbackCanMove(good);
}

void NavMeshMover::StopSearch() {
    if (!holdingSearch_) return;
    StopCoroutine(search_);
    search_ = {};
    holdingSearch_ = false;
}

void NavMeshMover::PrepareMove(std::function<void()> callbackReached) {
    StopSearch();
    engine::Log::Info("==== Move1");
    std::vector<Vector3> corners;
    // The corners are copied while the agent is still on, before it is disabled at the end. With
    // the character at y 0.5, a corner (2, 0.1, 3) becomes (2, 0.5, 3).
    if (_navMeshAgent) corners = _navMeshAgent->path().corners;
    float y = transform()->position().y;
    for (Vector3& c : corners) c.y = y;  // the walk stays level
    if (_moveController) {
        _moveController->SetPositions(corners);
        if (callbackReached) _moveController->DelegateOnReached += std::move(callbackReached);
    }
    if (_navMeshAgent) _navMeshAgent->set_enabled(false);
}

void NavMeshMover::Move() {
    // The test asks the path mover for its path, not _hasPath, so PrepareMove must have supplied
    // one first.
    if (_moveController && _moveController->HasPath()) _moveController->Play();
}

void NavMeshMover::Pause() {
    if (_moveController) _moveController->Pause();
}

}  // namespace App::Core
