/*
 * Builds triangle lists in drawing order. Both add methods append to the batch BatchFor hands
 * them, so neighbouring shapes with equal settings share one batch.
 */
#include "engine/ui/UIMesh.h"

namespace engine {

// Looks only at the last batch, which keeps the drawing order: textures A, B, A give three
// batches. The reference holds until another batch is added.
UIBatch& UIMesh::BatchFor(const std::shared_ptr<Texture>& texture, bool pixelSnap) {
    if (batches.empty() || batches.back().texture != texture || batches.back().pixelSnap != pixelSnap) {
        batches.emplace_back();
        batches.back().texture = texture;
        batches.back().pixelSnap = pixelSnap;
    }
    return batches.back();
}

void UIMesh::AddQuad(const Rect& r, Color color, const std::shared_ptr<Texture>& texture, Rect uv, bool pixelSnap) {
    if (r.width == 0 || r.height == 0) return;
    UIBatch& b = BatchFor(texture, pixelSnap);
    // uv.y is the top of the image span, drawn at the rectangle's top edge (y up).
    UIVertex bl{{r.xMin(), r.yMin()}, color, {uv.xMin(), uv.yMax()}};
    // The corners form two triangles that share the bottom-left to top-right diagonal.
    UIVertex tl{{r.xMin(), r.yMax()}, color, {uv.xMin(), uv.yMin()}};
    UIVertex tr{{r.xMax(), r.yMax()}, color, {uv.xMax(), uv.yMin()}};
    UIVertex br{{r.xMax(), r.yMin()}, color, {uv.xMax(), uv.yMax()}};
    b.vertices.insert(b.vertices.end(), {bl, tl, tr, bl, tr, br});
}

void UIMesh::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c,
                         const std::shared_ptr<Texture>& texture) {
    UIBatch& batch = BatchFor(texture);
    batch.vertices.insert(batch.vertices.end(), {a, b, c});
}

}  // namespace engine
