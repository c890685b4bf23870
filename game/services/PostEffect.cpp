/*
 * Passes the camera's image through a material in a single blit, once Start has found the camera
 * and requested its extra texture.
 */
#include "game/services/PostEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Graphics.h"

namespace ZoLib {

void PostEffect::Reflect(engine::Reflector& r) {
    r("material", material);
}

void PostEffect::Start() {
    cam = GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Error("ZoLib.PostEffect on '" + name() +
                           "': no Camera on this object; nothing to post-process");
        return;
    }
    // Or-ed into the current mode, so depth textures already requested on this camera stay
    // requested.
    cam->set_depthTextureMode(cam->depthTextureMode() | engine::DepthTextureMode::DepthNormals);
}

void PostEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    // Without a material the pass is a plain copy.
    engine::Graphics::Blit(source, destination, material.get());
}

}  // namespace ZoLib
