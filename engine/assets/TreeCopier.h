#pragma once
// Copies an entik tree field by field (the one path behind Instantiate and prefab instances).
#include <map>
#include <memory>

#include "engine/core/Entik.h"
#include "engine/core/Reflector.h"

namespace engine {

// Copies `original` under `parent`, or as a root of `scene`, or (both null) as a detached tree
// handed back through `detachedOut`. Runs no hooks itself: callers open a lifecycle batch.
Entik* CopyTree(Entik* original, Transform* parent, Scene* scene, std::unique_ptr<Entik>* detachedOut);

// Copies one field; references to objects in `remap` are redirected to their copies.
void CopyField(void* dst, const void* src, const TypeDesc& type, const std::map<Object*, Object*>& remap);

}  // namespace engine
