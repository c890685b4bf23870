#pragma once
// Makes the video layer's component and clip files known to scene files and Resources.
namespace engine {

class ComponentRegistry;

void RegisterVideoComponents(ComponentRegistry& registry);
// Resources ending in .mp4 or .webm load as VideoClip.
void RegisterVideoAssets();

}  // namespace engine
