#pragma once
// The game's timer: run an action once, a number of seconds of scaled game time from now, as a
// routine owned by a component. Destroying or deactivating the owner drops the pending call;
// nothing else cancels it. A delay of 0 runs the action on the next frame, never inside the call.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ZoLib {

// The wait itself: waits `waitTime` seconds of scaled time, then invokes `action` and ends.
engine::Routine DelayMethod(float waitTime, std::function<void()> action);

// Starts DelayMethod(delay, action) on `component`.
void CallAfter(engine::Component* component, float delay, std::function<void()> action);

}  // namespace ZoLib
