#pragma once
// Plays named clips on its entik one at a time, without a state machine: Play("Appeal").
// A clip's name is its resource name or the part after the last '/' ("Hints/Appeal" is "Appeal").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace engine {

enum class WrapMode {
    Default,  // the clip's own loop flag
    Once,     // stop at the end, keeping the last pose
    Loop,
};

}  // namespace engine

template <> struct engine::EnumNames<engine::WrapMode> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Default", "Once", "Loop"};
};

namespace engine {

class Animation : public Component {
    VORRO_COMPONENT(Animation)

public:
    std::shared_ptr<AnimationClip> clip;                // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;  // every clip Play can name
    bool playAutomatically = true;                      // start the default clip whenever enabled
    WrapMode wrapMode = WrapMode::Default;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays the default clip; false (with an error line) when there is none.
    bool Play();
    // Plays the named clip, stopping any other. A clip that is already playing carries on.
    // False, with an error line, when no clip has that name.
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return playing_ != nullptr; }
    // Seconds into the playing clip.
    float time() const { return time_; }
    // The clip Play(name) would play, or null.
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;

private:
    friend class AnimationSystem;

    void Evaluate(float deltaTime);
    void Start(std::shared_ptr<AnimationClip> playing);
    bool Loops() const;

    std::shared_ptr<AnimationClip> playing_;
    float time_ = 0.0f;
    std::map<const AnimationClip*, ClipBinding> bindings_;
};

}  // namespace engine
