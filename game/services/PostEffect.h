#pragma once
// Draws its camera's image through a custom material, one full-screen pass, and asks the camera
// for the depth-and-normals texture that such materials read.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace ZoLib {

class PostEffect : public engine::Component {
    VORRO_COMPONENT_NS(PostEffect, "ZoLib")
public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;

    bool HasRenderImage() const override { return true; }
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::Camera> cam;
};

}  // namespace ZoLib
