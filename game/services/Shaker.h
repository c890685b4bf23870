#pragma once
// Position shakes for cameras and objects; each returns its sequence so the caller can stop it.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"

class Shaker {
public:
    // Shakes for 0.5 s with strength (strong, strong, 0), vibrato 10, randomness 90, no snapping,
    // fading out; then calls `callback` if set.
    static engine::Sequence Execute(engine::Transform* transform, float strong,
                                    std::function<void()> callback = {});
    // The same with strength (strong, 0, strong): no vertical movement.
    static engine::Sequence ExecuteFixY(engine::Transform* transform, float strong,
                                        std::function<void()> callback = {});

    static constexpr float kDuration = 0.5f;
    static constexpr int kVibrato = 10;
    static constexpr float kRandomness = 90.0f;

private:
    static engine::Sequence Shake(engine::Transform* transform, engine::Vector3 strength,
                                  const char* operation, std::function<void()> callback);
};
