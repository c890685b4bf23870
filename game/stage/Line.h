#pragma once
// One stroke drawn by the player: a thin strip mesh rebuilt on every accepted point, and, once
// the finger lifts, a falling 2D body with an edge collider along the points and a polygon
// collider around the strip's outline (for a long stroke both on its points thinned within
// LineOutline's tolerance; the mesh keeps them all). A line that falls out of the world goes
// inactive.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace App::Vorro {

class Line : public engine::Component {
    VORRO_COMPONENT_NS(Line, "App.Vorro")

public:
    static constexpr float _Width = 0.1f;   // strip width
    static constexpr float _Height = 1.0f;  // strip depth along the view axis

    void Reflect(engine::Reflector& r) override;
    void Awake() override { Reset(); }

    // Offers one world point; points within 0.1 of the last one are dropped.
    void AddPoints(engine::Vector3 position);
    // Steps the stage runs: the strip becomes a dynamic body, then one frame passes.
    engine::Routine Done();
    // Empties the point list and hides the mesh object if there is one.
    void Reset();
    void UpdateLine(const std::vector<engine::Vector3>& points);
    // The outline of the whole strip, read back from its mesh's vertices (12 points per segment,
    // self-crossings included); the polygon collider gets the same outline of the thinned points.
    std::vector<engine::Vector2> GetPolygonColliderPath() const;

    std::vector<engine::Vector3> Points() const { return _mPoints; }
    bool IsDraw() const { return _mPoints.size() > 1; }
    engine::Vector3 FirstPoint() const { return _mPoints[0]; }

    engine::Entik* meshObject() const { return _mMeshObj.get(); }
    engine::Rigidbody2D* body() const { return _mRigidbody2D.get(); }
    engine::EdgeCollider2D* edgeCollider() const { return _mEdgeCollider2D.get(); }
    engine::PolygonCollider2D* polygonCollider() const { return _mPolygonCollider2D.get(); }

private:
    std::shared_ptr<engine::Material> _MaterialLine;
    std::shared_ptr<engine::PhysicsMaterial2D> _mPhysicsMaterial;
    float _Mass = 10.0f;

    std::vector<engine::Vector3> _mPoints;
    engine::Ref<engine::Entik> _mMeshObj;
    engine::Ref<engine::MeshFilter> _mMeshFilter;
    engine::Ref<engine::MeshRenderer> _mMeshRenderer;
    engine::Ref<engine::Rigidbody2D> _mRigidbody2D;
    engine::Ref<engine::EdgeCollider2D> _mEdgeCollider2D;
    engine::Ref<engine::PolygonCollider2D> _mPolygonCollider2D;
};

}  // namespace App::Vorro
