/*
 * Records the clock and frame at which a routine begins to wait, so the frame loop can tell when
 * the wait is over, and logs the exception that ended a routine.
 */
#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::detail {

WaitState MakeWait(WaitKind kind, double delay, std::function<bool()> predicate) {
    auto& rt = Runtime::Current();
    auto& t = rt.time();
    WaitState w;
    w.kind = kind;
    w.setFrame = t.frameCount;
    w.setInEndOfFrame = rt.inEndOfFrame();
    w.predicate = std::move(predicate);
    switch (kind) {
        case WaitKind::ScaledTime: w.until = (t.inFixedStep ? t.fixedTime : t.time) + delay; break;
        case WaitKind::RealTime: w.until = t.realtimeSinceStartup + delay; break;
        // A step count, not seconds: a wait set at count 7 is over once the count is above 7.
        case WaitKind::FixedUpdate: w.until = static_cast<double>(rt.fixedStepCount()); break;
        default: break;
    }
    return w;
}

void ReportRoutineFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error");
    }
}

}  // namespace engine::detail
