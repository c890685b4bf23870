#include "engine/render/Graphics.h"

#include "engine/core/Runtime.h"
#include "engine/render/PostPass.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
    PostPass pass = PostPass::For(material);
    // Outside a runtime with a renderer (a tool, a test on bare textures) the CPU does it.
    RenderSystem* render = Runtime::HasCurrent() ? Runtime::Current().FindModule<RenderSystem>() : nullptr;
    if (render) render->backend().Blit(source, destination, pass);
    else RunPostPassOnCpu(source, destination, pass);
}

}  // namespace engine
