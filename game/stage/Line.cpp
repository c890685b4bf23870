#include "game/stage/Line.h"

#include "engine/core/Transform.h"
#include "game/stage/GenerateMeshFromReferencePointsService.h"
#include "game/stage/LineOutline.h"

namespace App::Vorro {

using engine::Vector2;
using engine::Vector3;

void Line::Reflect(engine::Reflector& r) {
    r("_MaterialLine", _MaterialLine);
    r("_mPhysicsMaterial", _mPhysicsMaterial);
    r("_Mass", _Mass);
}

void Line::Reset() {
    _mPoints.clear();
    if (_mMeshObj) _mMeshObj->SetActive(false);
}

void Line::AddPoints(Vector3 position) {
    // Squared lengths are compared, so 0.01 stands for a distance of 0.1: a step of 0.05 gives
    // 0.0025 and is dropped.
    if (!_mPoints.empty() && (position - _mPoints.back()).sqrMagnitude() <= 0.01f) return;
    _mPoints.push_back(position);
    if (_mPoints.size() >= 2) {
        UpdateLine(_mPoints);
        return;
    }
    // First point: the mesh object sits at the world origin in x and y, so its local x and y
    // are world x and y (the line and its parents carry no rotation or scale).
    auto* mesh = engine::Entik::Create("Mesh", transform());
    mesh->transform()->set_position(Vector3::zero());
    Vector3 local = mesh->transform()->localPosition();
    mesh->transform()->set_localPosition({local.x, local.y, 0.5f});
    _mMeshObj = mesh;
    _mMeshFilter = mesh->AddComponent<engine::MeshFilter>();
    _mMeshRenderer = mesh->AddComponent<engine::MeshRenderer>();
    _mMeshRenderer->set_sharedMaterial(_MaterialLine);
}

void Line::UpdateLine(const std::vector<Vector3>& points) {
    // The mesh object comes from AddPoints; before that the call is ignored and the given points
    // are not stored.
    if (points.size() < 2 || !_mMeshObj) return;
    _mPoints = points;
    _mMeshObj->SetActive(true);
    _mMeshFilter->set_sharedMesh(
        GenerateMeshFromReferencePointsService::Generate(points, {0, 0, 1}, _Width, 0.0f, _Height));
}

std::vector<Vector2> Line::GetPolygonColliderPath() const {
    std::vector<Vector2> path;
    if (!_mMeshFilter || !_mMeshFilter->sharedMesh()) return path;
    const auto& vertices = _mMeshFilter->sharedMesh()->vertices();
    const int n = static_cast<int>(vertices.size());
    path.reserve(static_cast<size_t>(n / 2));
    // One side is walked forwards and the other backwards, so the path closes into a ring. With 24
    // vertices the loops take 0, 4 .. 20 and then 23, 19 .. 3: 12 points, half of n.
    for (int i = 0; i < n; i += 4) path.push_back(vertices[i].xy());
    for (int i = n - 1; i >= 0; i -= 4) path.push_back(vertices[i].xy());
    return path;
}

engine::Routine Line::Done() {
    engine::Entik* mesh = _mMeshObj.get();
    if (mesh) {
        // A long stroke's colliders follow it within a tolerance nobody can see, on far fewer
        // points than its mesh has.
        const std::vector<Vector3> kept = LineOutline::ColliderPoints(_mPoints);
        std::vector<Vector2> edge;
        edge.reserve(kept.size());
        for (auto& p : kept) edge.push_back(p.xy());
        _mEdgeCollider2D = mesh->AddComponent<engine::EdgeCollider2D>();
        _mEdgeCollider2D->SetPoints(edge);
        _mEdgeCollider2D->set_edgeRadius(0.05f);

        _mPolygonCollider2D = mesh->AddComponent<engine::PolygonCollider2D>();
        _mPolygonCollider2D->set_sharedMaterial(_mPhysicsMaterial);
        _mPolygonCollider2D->set_pathCount(1);
        _mPolygonCollider2D->SetPath(0, LineOutline::StripOutline(kept, {0, 0, 1}, _Width, 0.0f, _Height));

        _mRigidbody2D = mesh->AddComponent<engine::Rigidbody2D>();
        _mRigidbody2D->set_sharedMaterial(_mPhysicsMaterial);
        _mRigidbody2D->set_mass(_Mass);
        // Fallen far out of the world, the line is out of play and out of sight for good: its
        // object goes inactive, so it costs neither the physics nor the drawing anything more.
        engine::Ref<engine::Entik> parked(mesh);
        _mRigidbody2D->leftTheWorld() += [parked] {
            if (engine::Entik* e = parked.get()) e->SetActive(false);
        };
    }
    co_await engine::NextFrame{};
}

}  // namespace App::Vorro
