#pragma once
// Registers the mesh effect components (genie, slicer, sector).
namespace engine {
class ComponentRegistry;
}

void RegisterMeshEffectComponents(engine::ComponentRegistry& registry);
