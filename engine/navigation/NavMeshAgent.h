#pragma once
// Plans a path over the navigation mesh from where its object stands to a destination, and
// (with `updatePosition`) walks it at `speed`, stopping `stoppingDistance` short of the end.
// Disabled, it stands still and keeps its last path for whoever walks it instead.
// Paths are planned at once when the destination is set, so `pathPending` is only true in the
// frame the mesh is missing a build.
#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent final : public Component {
    VORRO_COMPONENT(NavMeshAgent)

public:
    // False, with a log line, when the agent is disabled; false when no path can be planned.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void ResetPath();

    bool pathPending() const { return false; }
    bool hasPath() const { return !path_.corners.empty(); }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    const NavMeshPath& path() const { return path_; }
    // Remaining path length from the object along the corners still ahead.
    float remainingDistance() const;
    // The object stands on (or within half its height of) the navigation mesh.
    bool isOnNavMesh() const;

    float stoppingDistance() const { return stoppingDistance_; }
    void set_stoppingDistance(float value) { stoppingDistance_ = value < 0.0f ? 0.0f : value; }
    float speed() const { return speed_; }
    void set_speed(float value) { speed_ = value < 0.0f ? 0.0f : value; }
    bool isStopped() const { return isStopped_; }
    void set_isStopped(bool value) { isStopped_ = value; }
    bool updatePosition() const { return updatePosition_; }
    void set_updatePosition(bool value) { updatePosition_ = value; }

    void Reflect(Reflector& r) override;
    void Update() override;

private:
    Vector3 destination_;
    NavMeshPath path_;
    size_t nextCorner_ = 1;
    float stoppingDistance_ = 0.0f;
    float speed_ = 3.5f;
    float height_ = 1.8f;
    bool isStopped_ = false;
    bool updatePosition_ = true;
};

}  // namespace engine
