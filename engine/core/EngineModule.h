#pragma once
// A subsystem that joins the frame loop (physics, tweens, rendering, web requests...).
// The runtime creates one of each kind on first use and calls its hooks in `Order()` order.
namespace engine {

class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
    virtual void OnFrameBegin() {}             // 1: input
    virtual void OnFixedStep(float /*dt*/) {}  // 2: after FixedUpdate (physics steps, contacts)
    virtual void OnAfterUpdate() {}            // 4: after routines resume (tweens, animation)
    virtual void OnLateUpdate() {}             // 5: after LateUpdate (IK, camera-following)
    virtual void OnRender() {}                 // 6: cameras, renderers, post effects, canvases
    virtual void OnFrameEnd() {}               // 8: after destroys and scene changes (web polling)
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

}  // namespace engine
