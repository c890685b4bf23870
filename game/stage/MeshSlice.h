#pragma once
// Stretches a mesh between movable slice planes while its ends keep their shape: below the low
// plane the mesh moves with it, above the high plane with that one, and the part in between
// stretches to fill the gap. One plank mesh can so take any length.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/EditorMode.h"

namespace MeshSlices {

class MeshSlice : public engine::Component {
    VORRO_COMPONENT_NS(MeshSlice, "MeshSlices")

public:
    std::shared_ptr<engine::Mesh> originalMesh;
    std::shared_ptr<engine::Mesh> instance;
    engine::Bounds originalBounds;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;  // the planes: low and high per axis
    float x2 = 0, x3 = 0, y2 = 0, y3 = 0, z2 = 0, z3 = 0;  // where they are moved to
    bool interactable = false;  // slice again every frame

    // Settings of the in-editor handles, kept with the object; the running game does not use them.
    float controlMargin = 0.001f;
    float controlSize = 0.3f;
    float slicePanelPadding = 0.1f;
    float slicePanelMultiplier = 1.0f;
    engine::Color handleColorX{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Color handleColorY{0.3f, 1.0f, 0.3f, 1.0f};
    engine::Color handleColorZ{0.3f, 0.5f, 1.0f, 1.0f};
    EditorMode mode = EditorMode::Slice;
    bool axisX = true, axisY = false, axisZ = false;

    engine::Vector3 v0() const { return {x0, y0, z0}; }
    engine::Vector3 v1() const { return {x1, y1, z1}; }
    engine::Vector3 v2() const { return {x2, y2, z2}; }
    engine::Vector3 v3() const { return {x3, y3, z3}; }
    void set_v0(engine::Vector3 v) { x0 = v.x; y0 = v.y; z0 = v.z; }
    void set_v1(engine::Vector3 v) { x1 = v.x; y1 = v.y; z1 = v.z; }
    void set_v2(engine::Vector3 v) { x2 = v.x; y2 = v.y; z2 = v.z; }
    void set_v3(engine::Vector3 v) { x3 = v.x; y3 = v.y; z3 = v.z; }

    engine::MeshFilter* mf();
    engine::MeshRenderer* mr();

    // A fresh working copy of the source; the planes start on its faces, unmoved.
    void Init();
    // Every vertex mapped through X, Y and Z; normals stay as they are.
    void Slice();

    float X(float value) const { return S(value, x0, x1, x2, x3); }
    float Y(float value) const { return S(value, y0, y1, y2, y3); }
    float Z(float value) const { return S(value, z0, z1, z2, z3); }
    static float S(float value, float v0, float v1, float v2, float v3);

    void Reflect(engine::Reflector& r) override;
    void Update() override;

private:
    std::vector<engine::Vector3> origVerts;
    std::vector<engine::Vector3> verts;
    std::vector<engine::Vector3> origNormals;
    std::vector<engine::Vector3> normals;
    engine::Ref<engine::MeshFilter> mf_;
    engine::Ref<engine::MeshRenderer> mr_;
};

}  // namespace MeshSlices
