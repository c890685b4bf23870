#pragma once
// Makes the render layer's components and asset kinds known by name: components for scene
// files, and loaders for ".material.json", ".mesh.json", ".png", ".texture.json", ".ttf",
// ".otf" and ".font.json" resources.
namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterRenderAssets();

}  // namespace engine
