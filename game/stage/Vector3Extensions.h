#pragma once
// Vector helpers of the mesh slicer: one or two components replaced, a plane vector laid flat.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace MeshSlices {

struct Vector3Extensions {
    static engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vector3 WithXY(engine::Vector3 v, float x, float y) { return {x, y, v.z}; }
    static engine::Vector3 WithYZ(engine::Vector3 v, float y, float z) { return {v.x, y, z}; }
    static engine::Vector3 WithZX(engine::Vector3 v, float z, float x) { return {x, v.y, z}; }
    // (xy.x, 0, xy.y): a vector of the picture plane laid onto the ground plane.
    static engine::Vector3 ToXZ(engine::Vector2 xy) { return {xy.x, 0.0f, xy.y}; }
};

}  // namespace MeshSlices
