/*
 * Builds position shakes as tween sequences. The two public calls differ in their strength vector
 * and in the name used for the error; Shake does the work for both.
 */
#include "game/services/Shaker.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/ShakeTween.h"

engine::Sequence Shaker::Execute(engine::Transform* transform, float strong,
                                 std::function<void()> callback) {
    // A strong of 0.2 gives (0.2, 0.2, 0): no movement along z.
    return Shake(transform, {strong, strong, 0.0f}, "Shaker.Execute", std::move(callback));
}

engine::Sequence Shaker::ExecuteFixY(engine::Transform* transform, float strong,
                                     std::function<void()> callback) {
    return Shake(transform, {strong, 0.0f, strong}, "Shaker.ExecuteFixY", std::move(callback));
}

engine::Sequence Shaker::Shake(engine::Transform* transform, engine::Vector3 strength,
                               const char* operation, std::function<void()> callback) {
    auto sequence = engine::Sequence::Create();
    if (transform) {
        sequence.Append(engine::DoShakePosition(transform, kDuration, strength, kVibrato,
                                                kRandomness, false, true));
    } else {
        // Nothing to shake, but whoever waits for the callback still gets it.
        engine::Log::Error(std::string(operation) + ": no transform given; nothing shaken");
    }
    // Appended after the shake, so it runs once the 0.5 s are over; without a transform it is the
    // sequence's sole step.
    if (callback) sequence.AppendCallback(std::move(callback));
    return sequence;
}
