/*
 * Builds a triangle fan from a centre point to evenly spaced points on an arc, then gives it to
 * the mesh filter and mesh collider on the object, whichever exist. OnEnable builds it the first
 * time only, while Change stores new settings and rebuilds at once.
 */
#include "game/stage/Sector.h"

#include <cmath>
#include <vector>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/MeshFilter.h"

namespace Sectors {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> Sector::createMesh() const {
    // A fan needs one triangle at least; a count below that would build no valid mesh.
    int triangles = triangleNum < 1 ? 1 : triangleNum;
    // The triangles share the centre and their neighbours' rim points: 5 triangles need 1 + 6 = 7
    // vertices.
    std::vector<Vector3> vertices(static_cast<size_t>(triangles) + 2);
    std::vector<Vector2> uv(vertices.size());
    vertices[0] = Vector3::zero();
    uv[0] = {0.5f, 0.5f};
    // With the default settings the step is (170 - 10) / 5 = 32 degrees, putting rim points at 10,
    // 42, 74, 106, 138 and 170.
    float step = (endDegree - startDegree) / static_cast<float>(triangles);
    for (int k = 1; k <= triangles + 1; ++k) {
        float a = (startDegree + step * static_cast<float>(k - 1)) * 0.017453292f;
        vertices[k] = {std::cos(a) * radius, std::sin(a) * radius, 0.0f};
        // Maps the unit circle from -1..1 to 0..1, so the texture scales with the radius: angle 0
        // gives (1, 0.5).
        uv[k] = {std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f};
    }
    std::vector<int> indices;
    for (int j = 0; j < triangles; ++j) {
        indices.push_back(0);
        indices.push_back(j + 1);
        indices.push_back(j + 2);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->set_vertices(std::move(vertices));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(indices));
    mesh->RecalculateNormals();
    return mesh;
}

void Sector::Apply() {
    if (triangleNum < 1)
        engine::Log::Error("Sector on '" + entik()->name() + "': triangleNum " + std::to_string(triangleNum) +
                           " is below 1; built with 1");
    auto mesh = createMesh();
    if (auto* filter = entik()->GetComponent<engine::MeshFilter>()) filter->set_sharedMesh(mesh);
    if (auto* collider = entik()->GetComponent<engine::MeshCollider>())
        collider->SetMesh(mesh->vertices(), mesh->triangles());
}

void Sector::OnEnable() {
    if (built_) return;
    built_ = true;
    Apply();
}

void Sector::Change(float r, float sDegree, float eDegree) {
    radius = r;
    startDegree = sDegree;
    endDegree = eDegree;
    // Set here too, so a Change made before the first OnEnable is not built a second time.
    built_ = true;
    Apply();
}

void Sector::Reflect(engine::Reflector& r) {
    r("radius", radius);
    r("startDegree", startDegree);
    r("endDegree", endDegree);
    r("triangleNum", triangleNum);
}

}  // namespace Sectors
