#pragma once
// A clip bound to the entik it animates: each curve's path is looked up once, and sampling writes
// straight to the transforms and entiks found. Targets are weak, so a child destroyed while the
// clip plays is skipped rather than touched.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"

namespace engine {

class Entik;
class Transform;

class ClipBinding {
public:
    ClipBinding() = default;
    // Looks up every curve's path below `root`; a path that names nothing gets one warning,
    // prefixed with `context` (the player's name), and is left out.
    ClipBinding(std::shared_ptr<const AnimationClip> clip, Transform* root, const std::string& context);

    const AnimationClip* clip() const { return clip_.get(); }
    // Writes every bound property as the clip stands at `time` (clamped to the clip's length).
    void Sample(float time) const;

private:
    // All curves that write to one transform, so it is read and written once per sample.
    struct TransformTarget {
        Ref<Transform> transform;
        std::vector<int> curves;
        bool position = false, euler = false, scale = false;
    };
    struct ActiveTarget {
        Ref<Entik> entik;
        int curve = 0;
    };

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<TransformTarget> transforms_;
    std::vector<ActiveTarget> actives_;
};

}  // namespace engine
