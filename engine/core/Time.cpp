/*
 * Reads and writes the current runtime's TimeState, so a Runtime must be current. Running totals
 * are doubles, narrowed to float on return. During a fixed step deltaTime and time switch to the
 * fixed values, so code that reads them works in either kind of update.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState& T() { return Runtime::Current().time(); }
}  // namespace

float Time::deltaTime() {
    auto& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::set_fixedDeltaTime(float dt) {
    // Zero, negative and NaN steps fail this test and the old value stays.
    if (dt > 0.0f) T().fixedDeltaTime = dt;
}
float Time::time() {
    auto& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::timeScale() { return T().timeScale; }
void Time::set_timeScale(float scale) { T().timeScale = scale < 0.0f ? 0.0f : scale; }
long long Time::frameCount() { return T().frameCount; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::set_maximumDeltaTime(float dt) {
    if (dt > 0.0f) T().maximumDeltaTime = dt;
}

}  // namespace engine
