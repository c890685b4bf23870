/*
 * Plans once in SetDestination, then follows the stored corners in Update. nextCorner_ is the
 * index into path_ of the corner being walked to; it starts at 1 because corner 0 is the path's
 * start, and equals the corner count on arrival. Nothing here replans when the mesh is rebuilt or
 * the object is moved by other code: that takes another SetDestination.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        Log::Error("NavMeshAgent on '" + entik()->name() + "': SetDestination on a disabled agent; ignored");
        return false;
    }
    destination_ = target;
    nextCorner_ = 1;
    const NavMesh* mesh = NavigationSystem::Current().navMesh();
    if (!mesh) {
        path_ = {};
        Log::Warning("NavMeshAgent on '" + entik()->name() + "': no navigation mesh has been built");
        return false;
    }
    // Replaces the old path even when the new one is invalid. A partial path counts as success, so
    // callers who care must check pathStatus.
    path_ = mesh->CalculatePath(transform()->position(), target);
    return path_.status != NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::ResetPath() {
    path_ = {};
    nextCorner_ = 1;
}

float NavMeshAgent::remainingDistance() const {
    // No path also reads as 0, the same as having arrived; hasPath tells them apart.
    if (path_.corners.empty()) return 0.0f;
    float total = 0.0f;
    Vector3 from = transform()->position();
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        total += Vector3::Distance(from, path_.corners[i]);
        from = path_.corners[i];
    }
    return total;
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavMesh* mesh = NavigationSystem::Current().navMesh();
    Vector3 onMesh;
    return mesh && mesh->SamplePosition(transform()->position(), onMesh, height_ * 0.5f);
}

void NavMeshAgent::Update() {
    if (!updatePosition_ || isStopped_ || path_.corners.size() < 2 || nextCorner_ >= path_.corners.size()) return;
    if (remainingDistance() <= stoppingDistance_) return;
    float step = speed_ * Time::deltaTime();
    Vector3 at = transform()->position();
    // Spends the frame's distance across as many corners as it reaches. With a step of 0.35 and a
    // corner 0.2 away, it lands on the corner and walks 0.15 towards the next. The division is
    // reached only when d exceeds a positive step, so d is never 0 there.
    while (step > 0.0f && nextCorner_ < path_.corners.size()) {
        Vector3 corner = path_.corners[nextCorner_];
        float d = Vector3::Distance(at, corner);
        if (d > step) {
            at = at + (corner - at) * (step / d);
            step = 0.0f;
        } else {
            at = corner;
            step -= d;
            ++nextCorner_;
        }
    }
    transform()->set_position(at);
}

void NavMeshAgent::Reflect(Reflector& r) {
    r("stoppingDistance", stoppingDistance_);
    r("speed", speed_);
    r("height", height_);
    r("updatePosition", updatePosition_);
}

}  // namespace engine
