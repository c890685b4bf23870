/*
 * Builds a two-step scale sequence and hangs the optional callback on its end.
 */
#include "game/services/ScaleAppear.h"

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"

void ScaleAppear::Execute(engine::Transform* transform, std::function<void()> callback) {
    auto sequence = engine::Sequence::Create();
    if (transform) {
        sequence.Append(engine::DoScale(transform, 1.2f, 0.2f))
            .Append(engine::DoScale(transform, 1.0f, 0.05f));
    } else {
        // Nothing to animate, but whoever waits for the callback still gets it.
        engine::Log::Error("ScaleAppear.Execute: no transform given; nothing scaled");
    }
    if (callback) sequence.AppendCallback(std::move(callback));
}

void ScaleAppear::Execute(engine::RectTransform* rect, std::function<void()> callback) {
    // A null rect goes on as a null transform, so the overload above logs it and still delivers
    // the callback.
    Execute(rect ? rect->transform() : nullptr, std::move(callback));
}
