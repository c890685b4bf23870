#pragma once
// A navigation mesh: the walkable surface of some world triangles for an agent of a given size,
// built with Recast, and path queries over it with Detour. Paths are lists of corners, the first
// at the start and the last at the end.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.35f;   // highest step walked up
    float agentMaxSlope = 45.0f;   // degrees
    float cellSize = 0.1f;         // horizontal voxel size
    float cellHeight = 0.05f;
    float minRegionArea = 4.0f;    // in cells; smaller islands are dropped
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from world triangles (three indices each); false, with a log line, when the input
    // holds no walkable surface or Recast or Detour refuse it. A failed build keeps nothing.
    bool Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices, const NavMeshBuildSettings& settings);
    bool IsValid() const;
    int PolygonCount() const;

    // The point of the mesh nearest to `point` within `maxDistance` (horizontally and vertically).
    bool SamplePosition(Vector3 point, Vector3& onMesh, float maxDistance) const;
    // Complete when the end is reached; Partial when it is not (the path ends as near as it
    // can); Invalid when either end is off the mesh.
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
