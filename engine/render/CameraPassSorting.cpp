// Sorting: an opaque group's styles front to back by their nearest meshes; a blended group's
// triangles far to near, those that sort as before kept in their order from frame to frame.
#include "engine/render/CameraPass.h"

#include <algorithm>
#include <array>
#include "engine/render/CameraPassSteps.h"

namespace engine {

using namespace camera_pass;

void CameraPass::OrderOpaqueGroup(std::pair<int, int> group) {
    // One batch per texture and blend, front to back by their nearest meshes (the
    // background, far behind everything, last; ties in the order added). Within a batch
    // the depth buffer sorts things out, so its meshes go in the order they were added:
    // the same from frame to frame, with the stage's still parts (made first) ahead of
    // what moves and comes and goes, so a batch is mostly in place from the last frame
    // and little is copied.
    opaqueRuns_.clear();
    meshStyles_.clear();
    styleOrder_.clear();
    for (GeometryRun* run : runs_) {
        if (run->depthKeys.empty() || run->queue != group.first || run->order != group.second)
            continue;
        if (run->nearestOf != run->buildStamp) {
            run->nearestKey = *std::min_element(run->depthKeys.begin(), run->depthKeys.end());
            run->nearestOf = run->buildStamp;
        }
        const uint32_t style = StyleOf(*run);
        const uint64_t key = (static_cast<uint64_t>(run->nearestKey) << 32) | opaqueRuns_.size();
        opaqueRuns_.push_back(run);
        meshStyles_.push_back(style);
        auto known = std::find_if(styleOrder_.begin(), styleOrder_.end(), [&](uint64_t k) {
            return meshStyles_[k & 0xFFFFFFFFu] == style;
        });
        if (known == styleOrder_.end())
            styleOrder_.push_back(key);
        else
            *known = std::min(*known, key);
    }
    std::sort(styleOrder_.begin(), styleOrder_.end());
    for (uint64_t nearest : styleOrder_) {
        const uint32_t style = meshStyles_[nearest & 0xFFFFFFFFu];
        for (size_t k = 0; k < opaqueRuns_.size(); ++k) {
            if (meshStyles_[k] != style) continue;
            const GeometryRun* run = opaqueRuns_[k];
            AddSegment(run->vertices.data(), static_cast<uint32_t>(run->depthKeys.size()), style,
                       run->buildStamp < frameStamp_ ? 1u : 0u);
        }
    }
}

void CameraPass::SortBlendedGroup(std::pair<int, int> group) {
    stillRuns_.clear();
    signature_.clear();
    items_.clear();
    fresh_.clear();
    uint32_t place = 0;
    for (const GeometryRun* run : runs_) {
        if (run->depthKeys.empty() || run->queue != group.first || run->order != group.second)
            continue;
        ++place;
        uint32_t style = StyleOf(*run);
        if (run->layoutStamp < frameStamp_) {
            // Sorting as it did in an earlier frame: filled then, or since to the same keys.
            stillRuns_.push_back({run, place, style, run->buildStamp < frameStamp_ ? 1u : 0u});
            signature_.push_back(run->layoutStamp);
            continue;
        }
        const ScreenVertex* v = run->vertices.data();
        for (uint32_t key : run->depthKeys) {
            items_.push_back((static_cast<uint64_t>(key) << 32) | fresh_.size());
            fresh_.push_back({v, style, place});
            v += 3;
        }
    }
    StillOrder& still = StillOrderFor(group);
    if (still.signature != signature_) {
        still.signature = signature_;
        still.items.clear();
        sortKeys_.clear();
        for (uint32_t r = 0; r < stillRuns_.size(); ++r) {
            const auto& keys = stillRuns_[r].run->depthKeys;
            for (uint32_t k = 0; k < keys.size(); ++k) {
                sortKeys_.push_back((static_cast<uint64_t>(keys[k]) << 32) | still.items.size());
                still.items.push_back({keys[k], r, k});
            }
        }
        SortByDepth(sortKeys_.data(), sortKeys_.size());
        stillLayout_.swap(still.items);
        still.items.resize(sortKeys_.size());
        for (size_t i = 0; i < sortKeys_.size(); ++i)
            still.items[i] = stillLayout_[sortKeys_[i] & 0xFFFFFFFFu];
    }
    SortByDepth(items_.data(), items_.size());

    // Merged by depth; at equal depths the run added first comes first.
    const StillItem* a = still.items.data();
    const StillItem* aEnd = a + still.items.size();
    const uint64_t* b = items_.data();
    const uint64_t* bEnd = b + items_.size();
    auto takeStill = [&] {
        const StillRun& r = stillRuns_[a->run];
        AddSegment(r.run->vertices.data() + 3 * static_cast<size_t>(a->local), 1, r.style, r.kept);
        ++a;
    };
    while (a != aEnd && b != bEnd) {
        const FreshTriangle& f = fresh_[*b & 0xFFFFFFFFu];
        const uint32_t key = static_cast<uint32_t>(*b >> 32);
        if (a->key < key || (a->key == key && stillRuns_[a->run].place < f.place)) {
            takeStill();
        } else {
            AddSegment(f.vertices, 1, f.style, 0);
            ++b;
        }
    }
    while (a != aEnd) takeStill();
    for (; b != bEnd; ++b) {
        const FreshTriangle& f = fresh_[*b & 0xFFFFFFFFu];
        AddSegment(f.vertices, 1, f.style, 0);
    }
}

CameraPass::StillOrder& CameraPass::StillOrderFor(std::pair<int, int> group) {
    for (auto& order : stillOrders_) {
        if (order.group != group) continue;
        order.frame = frameStamp_;
        return order;
    }
    stillOrders_.push_back({group, frameStamp_, {}, {}});
    // A first signature no frame can have, so the order is built on first use.
    stillOrders_.back().signature.push_back(0);
    return stillOrders_.back();
}

void CameraPass::SortByDepth(uint64_t* items, size_t n) {
    // Least significant byte of the depth key first, each pass stable, so triangles of one
    // depth keep the order they were added in; bytes every key shares are skipped, and a group
    // already in order is left.
    if (n < 2) return;
    bool ordered = true;
    for (size_t i = 1; i < n && ordered; ++i) ordered = (items[i - 1] >> 32) <= (items[i] >> 32);
    if (ordered) return;
    std::array<std::array<uint32_t, 256>, 4> counts{};
    for (size_t i = 0; i < n; ++i) {
        uint64_t key = items[i];
        ++counts[0][(key >> 32) & 0xFF];
        ++counts[1][(key >> 40) & 0xFF];
        ++counts[2][(key >> 48) & 0xFF];
        ++counts[3][key >> 56];
    }
    sorted_.resize(std::max(sorted_.size(), n));
    uint64_t* from = items;
    uint64_t* to = sorted_.data();
    for (int d = 0; d < 4; ++d) {
        auto& count = counts[d];
        int shift = 32 + 8 * d;
        if (count[(from[0] >> shift) & 0xFF] == n) continue;
        uint32_t offset = 0;
        for (auto& c : count) {
            uint32_t here = c;
            c = offset;
            offset += here;
        }
        for (size_t i = 0; i < n; ++i) to[count[(from[i] >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != items) std::copy(from, from + n, items);
}

}  // namespace engine
