#pragma once
// A named, keyframed animation of transforms and active flags below one entik, loaded from
// "*.anim.json" resources (Resources::Load<AnimationClip>("Hints/Appeal")).
//
// File format:
//   {"length": 1.0,            seconds; absent: the time of the last key of any curve
//    "loop": true,             whether players wrap the clip (default false)
//    "curves": [
//      {"path": "Eyelid/Upper",          child below the animated entik, "a/b" walks down;
//                                         "" or absent: the animated entik itself
//       "property": "localPosition.y",   localPosition.x|y|z, localEulerAngles.x|y|z (degrees),
//                                         localScale.x|y|z, active
//       "interpolation": "linear",       or "constant" (steps); "active" is always a step curve
//       "keys": [[0, 0], [0.5, 1.2], [1, 0]]},   [time, value]; active takes true/false or 0/1
//      {"path": "Hint", "property": "active", "keys": [[0, true], [0.5, false]]}]}
//
// Bad input never stops a load: each problem gives one error line naming the file and the place
// ("curves[1].property") and that curve is left out; a file that is not JSON gives an empty clip.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Asset.h"

namespace engine {

class Entik;

enum class AnimatedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerAnglesX, LocalEulerAnglesY, LocalEulerAnglesZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    Active,
};

// The file spelling of a property ("localScale.z") and back.
std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);
const char* AnimatedPropertyName(AnimatedProperty property);

struct AnimationClipCurve {
    std::string path;  // relative to the animated entik; empty for the entik itself
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;
};

class AnimationClip : public Asset {
public:
    float length() const { return length_; }
    void set_length(float seconds) { length_ = seconds < 0.0f ? 0.0f : seconds; }
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    const std::vector<AnimationClipCurve>& curves() const { return curves_; }

    // Adds a curve, or replaces the one with the same path and property; the clip grows to the
    // curve's last key. An active curve is always made a step curve.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);

    // Poses `root` and its children as the clip stands at `time` (clamped to the clip's length).
    void SampleAnimation(Entik* root, float time) const;

    // Builds a clip from file text; `source` names the file in error lines.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& source);

private:
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<AnimationClipCurve> curves_;
};

// The resource loader for "*.anim.json".
std::shared_ptr<Asset> LoadAnimationClipFile(const std::string& path, const std::string& name);

}  // namespace engine
