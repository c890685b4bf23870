/*
 * Resolves a clip's curve paths to weak references once, then replays the curves by index on each
 * sample. Curves are grouped by the transform they write, and active flags are kept in a list of
 * their own because they are applied last. The stored indices point into the clip's curve list, so
 * they hold only while that list keeps its order; the binding shares ownership of the clip.
 */
#include "engine/animation/ClipBinding.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, Transform* root, const std::string& context)
    : clip_(std::move(clip)) {
    // Without a root the target lists stay empty, so sampling writes nothing.
    if (!clip_ || !root) return;
    const auto& curves = clip_->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        Transform* target = c.path.empty() ? root : root->Find(c.path);
        if (!target) {
            Log::Warning(context + ": clip '" + clip_->name() + "' animates '" + c.path + "', which is not below '" +
                         root->entik()->name() + "'");
            continue;
        }
        if (c.property == AnimatedProperty::Active) {
            actives_.push_back({Ref<Entik>(target->entik()), static_cast<int>(i)});
            continue;
        }
        // One entry per transform, however its curves are spread through the clip.
        auto it = std::find_if(transforms_.begin(), transforms_.end(),
                               [&](const TransformTarget& t) { return t.transform.get() == target; });
        if (it == transforms_.end()) {
            TransformTarget fresh;
            fresh.transform = target;
            transforms_.push_back(std::move(fresh));
            it = transforms_.end() - 1;
        }
        it->curves.push_back(static_cast<int>(i));
        // Relies on the enum's order: position axes, then Euler axes, then scale. Active has to be
        // filtered out before this, or it would be taken for one of them.
        int p = static_cast<int>(c.property);
        if (p <= static_cast<int>(AnimatedProperty::LocalPositionZ)) it->position = true;
        else if (p <= static_cast<int>(AnimatedProperty::LocalEulerAnglesZ)) it->euler = true;
        else it->scale = true;
    }
}

void ClipBinding::Sample(float time) const {
    if (!clip_) return;
    // Looping is left to the caller: time 2.5 on a 2 second clip samples its end, not 0.5.
    float t = std::clamp(time, 0.0f, clip_->length());
    const auto& curves = clip_->curves();
    for (const auto& target : transforms_) {
        Transform* tr = target.transform.get();
        if (!tr) continue;
        // Axes the clip does not animate keep their current values.
        Vector3 position = target.position ? tr->localPosition() : Vector3{};
        Vector3 euler = target.euler ? tr->localEulerAngles() : Vector3{};
        Vector3 scale = target.scale ? tr->localScale() : Vector3{};
        for (int index : target.curves) {
            const auto& c = curves[index];
            float v = c.curve.Evaluate(t);
            int p = static_cast<int>(c.property);
            // Subtracting the group's X value turns the property into a vector index, 0 to 2.
            if (p <= static_cast<int>(AnimatedProperty::LocalPositionZ))
                position[p - static_cast<int>(AnimatedProperty::LocalPositionX)] = v;
            else if (p <= static_cast<int>(AnimatedProperty::LocalEulerAnglesZ))
                euler[p - static_cast<int>(AnimatedProperty::LocalEulerAnglesX)] = v;
            else
                scale[p - static_cast<int>(AnimatedProperty::LocalScaleX)] = v;
        }
        if (target.position) tr->set_localPosition(position);
        if (target.euler) tr->set_localEulerAngles(euler);
        if (target.scale) tr->set_localScale(scale);
    }
    if (actives_.empty()) return;
    // Switching an entik runs its OnEnable/OnDisable, which may destroy this binding's owner:
    // decide every flag first and touch nothing of this binding afterwards.
    std::vector<std::pair<Ref<Entik>, bool>> flags;
    flags.reserve(actives_.size());
    // A curve going evenly from 0 to 1 switches the entik on halfway, at exactly 0.5.
    for (const auto& target : actives_) flags.emplace_back(target.entik, curves[target.curve].curve.Evaluate(t) >= 0.5f);
    // The copied references are weak as well, so an entik destroyed by an earlier switch in this
    // loop is skipped.
    for (auto& [entik, active] : flags)
        if (Entik* e = entik.get()) e->SetActive(active);
}

}  // namespace engine
