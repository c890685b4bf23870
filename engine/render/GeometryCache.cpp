/*
 * Hands each camera pass its own run per sub-mesh from a short list searched in order, and
 * recycles the least recently used slot once a sub-mesh has its full number of passes.
 */
#include "engine/render/GeometryCache.h"

#include "engine/core/Asset.h"

namespace engine {

void GeometryRun::Reset() {
    viewStamp = 0;
    mesh = nullptr;
    meshOwner.reset();
    material = nullptr;
    materialOwner.reset();
    surfaceKnown = false;
    // clear keeps the capacity, so the next filling can reuse the memory.
    vertices.clear();
    depthKeys.clear();
    texture = nullptr;
    submitted = 0;
    layoutStamp = 0;
    nearestOf = 0;
    arraysOf = nullptr;
    arraysOwner.reset();
}

std::shared_ptr<GeometryRun> GeometryCache::RunFor(uint64_t passId, int subMesh) {
    ++uses_;
    Slot* oldest = nullptr;
    size_t sameSubMesh = 0;
    for (auto& slot : slots_) {
        if (slot.subMesh != subMesh) continue;
        if (slot.passId == passId) {
            slot.lastUse = uses_;
            return slot.run;
        }
        ++sameSubMesh;
        if (!oldest || slot.lastUse < oldest->lastUse) oldest = &slot;
    }
    // With a limit of 4, a fifth pass on this sub-mesh takes over the oldest slot, while other
    // sub-meshes keep theirs.
    if (oldest && sameSubMesh >= kMaxPassesPerSubMesh) {
        // A run no pass holds any more keeps its buffers for the newcomer.
        if (oldest->run.use_count() == 1) oldest->run->Reset();
        else oldest->run = std::make_shared<GeometryRun>();
        oldest->passId = passId;
        oldest->lastUse = uses_;
        return oldest->run;
    }
    slots_.push_back({passId, subMesh, uses_, std::make_shared<GeometryRun>()});
    return slots_.back().run;
}

}  // namespace engine
