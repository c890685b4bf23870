#pragma once
// Registration of the animation layer: its components for scene files and its asset kinds for
// Resources ("*.anim.json" clips, "*.controller.json" animator controllers).
namespace engine {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);
// Safe to call more than once: each loader is added once.
void RegisterAnimationAssets();

}  // namespace engine
