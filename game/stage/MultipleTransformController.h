#pragma once
// Holds numbered poses of an object and moves it between them, tweened or at once. A stage
// gate with a 2D body is driven through the physics steps, so a closing gate pushes.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "game/stage/TransformData.h"

namespace ZoLib {

class MultipleTransformController : public engine::Component {
    VORRO_COMPONENT_NS(MultipleTransformController, "ZoLib")
public:
    using Callback = std::function<void()>;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;

    void SetEase(engine::Ease ease);
    engine::Ease GetEase() const { return _mEase; }
    int Count() const { return static_cast<int>(_mListTransformData.size()); }
    // Pose n's values; an index out of range logs and gives zero (scale: one).
    engine::Vector3 GetLocalPosition(int n) const;
    // With the axes flagged in IgnoreAngle taken from the object's current local angles.
    engine::Vector3 GetLocalAngles(int n) const;
    engine::Vector3 GetLocalScale(int n) const;
    // Overwrites pose `index` (which must exist) with the transform's local pose.
    void SetTransform(int index, const engine::Transform* t);

    // Tweens over `duration` seconds; `cb` runs when the tween ends, or at once when n is not a pose.
    void Move(int n, float duration, Callback cb = nullptr);
    void Rotation(int n, float duration, Callback cb = nullptr);
    void Scale(int n, float duration, Callback cb = nullptr);
    void All(int n, float duration, Callback cb = nullptr);
    void MoveImmediately(int n);
    void RotationImmediately(int n);
    void ScaleImmediately(int n);
    void AllImmediately(int n);

    void AddTransformData(const TransformData& data) { _mListTransformData.push_back(data); }
    IgnoreTransformAxis IgnoreAngle;

private:
    bool InRange(int n, const char* operation) const;
    void Tween(int n, float duration, bool position, bool rotation, bool scale, Callback cb);

    std::vector<TransformData> _mListTransformData;
    engine::Ease _mEase = engine::kDefaultEase;
    bool _mAlreadySetEase = false;
};

}  // namespace ZoLib
