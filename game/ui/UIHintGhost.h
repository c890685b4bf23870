#pragma once
// The hint's ghost: a stage's recorded solution drawn over the stage as dotted, semi-transparent
// strokes, each growing in the order and at the pace it was drawn; the whole solution plays
// `Passes` times, then fades away. It only paints: it takes no touches (so drawing under it works
// as ever), feeds no input and touches no body. Positions are fitted to the screen of the moment
// as replays fit them (InputScreenMapping), so the ghost sits on the stage at any screen shape.
#include <optional>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/stage/StageSolution.h"

namespace App::Core {

class UIHintGhost : public engine::Graphic {
    VORRO_COMPONENT_NS(UIHintGhost, "App.Core")
public:
    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Play(App::Vorro::StageSolution solution);
    void Stop();
    bool IsPlaying() const { return _mSolution.has_value(); }
    // Seconds since Play; the pass being shown (0 based) and the fade (1 opaque, 0 gone).
    float Elapsed() const { return _mTime; }
    int CurrentPass() const;
    float Opacity() const;
    // Seconds from Play until the ghost is gone.
    float TotalSeconds() const;

    // Screen pixels (origin bottom left) of the centres of the dots painted now.
    std::vector<engine::Vector2> DrawnPoints() const;
    // The strokes of the solution as fitted to the screen now, whole.
    std::vector<std::vector<engine::Vector2>> FittedStrokes() const;

    void Populate(engine::UIMesh& mesh, float pixelsPerUnit) override;

    int Passes = 2;
    float PauseSeconds = 0.7f;  // between passes, the last one left in view
    float FadeSeconds = 0.6f;
    float DotSpacing = 20.0f;   // canvas units between dot centres
    float DotRadius = 6.0f;     // canvas units
    float HeadRadius = 11.0f;   // the growing end of a stroke, like a pencil tip

private:
    struct Dot {
        engine::Vector2 screen;
        float radius;  // canvas units
    };
    std::vector<Dot> Dots(float pixelsPerUnit) const;
    float PassSeconds() const;
    // Seconds into the pass shown now (past its end while the last pass waits and fades).
    float PassTime() const;

    std::optional<App::Vorro::StageSolution> _mSolution;
    float _mTime = 0.0f;
};

}  // namespace App::Core
