#pragma once
// Drivers of the mesh effects demo scene ("MeshEffects"): a crate that a genie sucks into a lamp
// and gives back, again and again; a plank stretched between moving slice planes; a fan whose
// angle and radius sweep. Each builds the mesh it needs and plays its effect on a loop.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {
class ComponentRegistry;
}

namespace vorro_app {

// Meshes with enough vertices for an effect to bend: a cube with a grid on each face, a plank
// cut into rings along its length.
struct DemoMeshes {
    static std::shared_ptr<engine::Mesh> GridCube(float size, int segments);
    // Length along x; rings at the given x positions (ascending, ends included).
    static std::shared_ptr<engine::Mesh> Plank(const std::vector<float>& rings, float height, float depth);
};

class DemoGenieLoop final : public engine::Component {
    VORRO_COMPONENT(DemoGenieLoop)

public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _lamp;
    float pause_ = 1.0f;
    int segments_ = 8;
    float size_ = 1.0f;  // the crate mesh's edge in its own units
    float wait_ = 0.5f;  // before the next play
    bool playing_ = false;
};

class DemoSliceSwing final : public engine::Component {
    VORRO_COMPONENT(DemoSliceSwing)

public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
    // The stretch this frame: each end plane moves out by this much (a scripted value).
    float stretch() const { return stretch_; }

private:
    float amplitude_ = 1.2f;
    float period_ = 4.0f;
    float time_ = 0.0f;
    float stretch_ = 0.0f;
};

class DemoSectorSweep final : public engine::Component {
    VORRO_COMPONENT(DemoSectorSweep)

public:
    void Reflect(engine::Reflector& r) override;
    void Update() override;

private:
    float period_ = 5.0f;
    float time_ = 0.0f;
};

void RegisterMeshEffectsDemoComponents(engine::ComponentRegistry& registry);

}  // namespace vorro_app
