/*
 * Lets a test build a small scene, render it and sample the result. The constructor puts the
 * software backend into the runtime's RenderSystem, and AddCamera and AddMesh then create the
 * objects that the next frame draws. Render runs a whole runtime frame and copies the screen into
 * frame, which Pixel reads. Render must therefore come before the first Pixel, and again after any
 * change to the scene. IsColor compares such a pixel with the expected colour.
 */
#pragma once
// A runtime with a software-rendered screen and helpers to build and read back test scenes.
#include <memory>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine::testing {

class RenderTestScene {
public:
    RenderTestScene(int width, int height) {
        rt.Module<RenderSystem>().SetBackend(CreateSoftwareRenderBackend(width, height));
    }

    RenderSystem& render() { return rt.Module<RenderSystem>(); }

    Camera* AddCamera(Vector3 position, bool orthographic, Color background = Color::black()) {
        auto* e = Entik::Create("Camera");
        e->set_tag("MainCamera");
        e->transform()->set_position(position);
        auto* cam = e->AddComponent<Camera>();
        cam->set_orthographic(orthographic);
        // Pixels that no mesh covers then hold the background colour, which tests use to tell
        // "nothing drawn" from "drawn".
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(background);
        return cam;
    }

    static std::shared_ptr<Material> Unlit(Color c) {
        auto m = std::make_shared<Material>("Unlit/Color");
        m->set_color(c);
        return m;
    }

    MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position, std::shared_ptr<Material> material) {
        auto* e = Entik::Create(name);
        e->transform()->set_position(position);
        e->AddComponent<MeshFilter>()->set_sharedMesh(std::move(mesh));
        auto* r = e->AddComponent<MeshRenderer>();
        // A null material leaves the renderer with whatever it starts with.
        if (material) r->set_sharedMaterial(std::move(material));
        return r;
    }

    // Renders one frame and keeps its pixels for Pixel().
    void Render() {
        rt.Frame();
        int w = render().screenWidth(), h = render().screenHeight();
        frame = std::make_unique<RenderTexture>(w, h);
        render().backend().ReadPixels({0, 0, w, h}, *frame);
    }

    // (x, y) in screen pixels with y up from the bottom, as cameras count them.
    Color32 Pixel(int x, int y) const { return frame->GetPixel(x, y); }

    Runtime rt;
    // Null until the first Render and replaced by each one, so a colour needed later must be
    // copied out before rendering again.
    std::unique_ptr<RenderTexture> frame;
};

// Alpha is not compared. With a tolerance of 4, an expected 153 accepts 149 to 157.
inline bool IsColor(Color32 c, int r, int g, int b, int tolerance = 8) {
    auto near = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

}  // namespace engine::testing
