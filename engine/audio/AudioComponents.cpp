#include "engine/audio/AudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioAssets() {
    // The loader list is shared by every runtime of the program: add it once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Resources::RegisterLoader<AudioClip>(".wav", [](const std::string& path, const std::string&) {
        return std::shared_ptr<Asset>(AudioClip::LoadWav(path));
    });
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace engine
