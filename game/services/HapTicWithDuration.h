#pragma once
// Fires one haptic feedback in every frame until a duration has passed, then removes its scene
// object. Also home of the feedback kinds both haptic components use.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace engine {
class Transform;
}

namespace App::Core {

class HapTicWithDuration : public engine::Component {
    VORRO_COMPONENT_NS(HapTicWithDuration, "App.Core")
public:
    enum class kType : int32_t { Success = 0, Warning = 1, Error = 2, Light = 3, Medium = 4, Heavy = 5, Selection = 6 };

    // A child named "HapTicWithDuration" under `parent` carrying the component; nothing (null)
    // while vibration is switched off.
    static HapTicWithDuration* Create(kType type, float duration, engine::Transform* parent);

    // The haptic gateway call for a kind; empty for a kind outside the known ones.
    static std::function<void()> FeedbackFor(kType type);

    kType Type() const { return _mType; }
    void set_Type(kType type);
    float TargetDuration() const { return _mTargetDuration; }
    void set_TargetDuration(float seconds) { _mTargetDuration = seconds; }

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

private:
    kType _mType = kType::Success;
    float _mElapsedTime = 0.0f;
    float _mTargetDuration = 0.0f;
    std::function<void()> _mHapticCallback;
};

}  // namespace App::Core

template <> struct engine::EnumNames<App::Core::HapTicWithDuration::kType> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Success", "Warning", "Error", "Light", "Medium", "Heavy", "Selection"};
};
