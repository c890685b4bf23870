#pragma once
// The frame clock of the current runtime.
namespace engine {

struct TimeState {
    double time = 0.0;              // scaled seconds since start
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    // Scaled frame time, capped; inside FixedUpdate it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float dt);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void set_timeScale(float scale);
    static long long frameCount();
    static float maximumDeltaTime();
    static void set_maximumDeltaTime(float dt);
};

}  // namespace engine
