// Batching: groups in drawing order, sorted into segments, and segments of one texture and blend
// made into batches that copy only what is not already in place.
#include "engine/render/CameraPass.h"

#include <algorithm>
#include "engine/render/CameraPassSteps.h"

namespace engine {

using namespace camera_pass;

void CameraPass::SortAndBatch() {
    size_t n = 0;
    for (const GeometryRun* run : runs_) n += run->depthKeys.size();
    drawn_ = static_cast<int>(n);
    batchCount_ = 0;
    if (n == 0) return;

    // Drawing goes by queue, then order. Within a (queue, order) group, opaque meshes go a batch
    // per texture and blend, the batches front to back by their nearest triangle, each mesh's
    // triangles as it made them (the depth buffer resolves what hides what; near first lets
    // hidden pixels fail early). Blended triangles sort far to near one by one, ties kept in
    // the order added; the triangles of runs that sort as they did in an earlier frame keep
    // their sorted order from frame to frame while the same layouts come in the same order,
    // and only the others are sorted, then merged with them.
    groups_.clear();
    for (const GeometryRun* run : runs_)
        if (!run->depthKeys.empty()) groups_.emplace_back(run->queue, run->order);
    std::sort(groups_.begin(), groups_.end());
    groups_.erase(std::unique(groups_.begin(), groups_.end()), groups_.end());
    segments_.clear();
    styles_.clear();
    for (const auto& group : groups_) {
        if (group.first % 2 == 0)
            OrderOpaqueGroup(group);
        else
            SortBlendedGroup(group);
    }
    // Orders of groups this frame did not draw go.
    stillOrders_.erase(std::remove_if(stillOrders_.begin(), stillOrders_.end(),
                                      [&](const StillOrder& o) { return o.frame != frameStamp_; }),
                       stillOrders_.end());

    // Segments sharing a texture and blend become one batch each. A batch copies only what is
    // not already in place: a segment is, when the batch held the very same one (same
    // triangles, from a run not refilled since) at the same place last frame.
    const size_t count = segments_.size();
    size_t i = 0;
    while (i < count) {
        const uint32_t style = segments_[i].style;
        size_t end = i + 1, triangles = segments_[i].count;
        while (end < count && segments_[end].style == style) triangles += segments_[end++].count;
        const size_t b = batchCount_;
        if (batchCount_ == batches_.size()) batches_.emplace_back();
        Batch& batch = batches_[batchCount_++];
        batch.texture = styles_[style].first;
        batch.blend = styles_[style].second;
        const Segment* held = nullptr;
        size_t heldCount = 0;
        if (b < lastRanges_.size()) {
            auto [from, to] = lastRanges_[b];
            held = lastSegments_.data() + from;
            heldCount = to - from;
            lastRanges_[b] = {i, end};
        } else {
            lastRanges_.emplace_back(i, end);
        }
        batch.vertices.resize(triangles * 3);
        ScreenVertex* out = batch.vertices.data();
        bool inPlace = held != nullptr;  // every segment so far where last frame's was
        for (size_t k = 0; i < end; ++i, ++k) {
            const Segment& now = segments_[i];
            inPlace = inPlace && k < heldCount && held[k].count == now.count;
            if (!(inPlace && now.kept && held[k].vertices == now.vertices))
                std::copy_n(now.vertices, 3 * static_cast<size_t>(now.count), out);
            out += 3 * static_cast<size_t>(now.count);
        }
    }
    lastRanges_.resize(batchCount_);
    std::swap(segments_, lastSegments_);
}

}  // namespace engine
