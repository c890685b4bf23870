#pragma once
// A flat fan-shaped mesh in the object's x-y plane, rebuilt whenever its radius or angles change;
// a mesh collider on the same object takes the new shape too.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Sectors {

class Sector : public engine::Component {
    VORRO_COMPONENT_NS(Sector, "Sectors")

public:
    float radius = 10.0f;
    float startDegree = 10.0f;
    float endDegree = 170.0f;
    int triangleNum = 5;

    void Change(float r, float sDegree, float eDegree);
    // The fan for the current settings: triangleNum + 2 vertices, triangleNum triangles.
    std::shared_ptr<engine::Mesh> createMesh() const;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;

private:
    void Apply();
    bool built_ = false;
};

}  // namespace Sectors
