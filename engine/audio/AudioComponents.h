#pragma once
// Start-up registration of the audio layer: the ".wav" resource loader and the AudioSource
// component type. Each may be called more than once.
namespace engine {

class ComponentRegistry;

void RegisterAudioAssets();
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
