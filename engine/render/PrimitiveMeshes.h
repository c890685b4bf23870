#pragma once
// Meshes made in code: sphere, box, quad, disc and cylinder, centred on the origin, with
// normals, texture coordinates and outward-facing (clockwise from outside) triangles.
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class PrimitiveMeshes {
public:
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    // In the x-y plane, facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(Vector2 size = Vector2::one());
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
    // Axis along y.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
};

}  // namespace engine
