#pragma once
// A pop-in: grows an object a little past its size and settles it, for UI and animation events.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

class ScaleAppear {
public:
    // Scales to 1.2 on every axis in 0.2 s, then to 1 in 0.05 s, then calls `callback` if set.
    static void Execute(engine::Transform* transform, std::function<void()> callback = {});
    static void Execute(engine::RectTransform* rect, std::function<void()> callback = {});
};
