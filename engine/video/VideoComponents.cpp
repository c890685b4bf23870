#include "engine/video/VideoComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoAssets() {
    // The loader list is shared by every runtime of the program: add it once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (const char* extension : {".mp4", ".webm"}) {
        Resources::RegisterLoader<VideoClip>(extension, [](const std::string& path, const std::string& name) {
            return std::shared_ptr<Asset>(VideoClip::FromFile(name, path));
        });
    }
}

void RegisterVideoComponents(ComponentRegistry& registry) { registry.Register<VideoPlayer>(); }

}  // namespace engine
