#pragma once
// Sets a stage's moving part going: when play starts (the end of the first stroke) or as soon
// as the stage is shown, after an optional delay. It plays the movers on its object and sends a
// gate through a list of its stored poses, holding each for a while, once or over and over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/IStageObject.h"

namespace App::Vorro {

class StagePartStarter : public engine::Component, public IStageObject {
    VORRO_COMPONENT_NS(StagePartStarter, "App.Vorro")
public:
    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void PlayStart() override;

    bool Started() const { return _mStarted; }

private:
    void Go();
    engine::Routine Run();

    bool _OnRelease = true;          // false: at once when the stage appears
    float _Delay = 0.0f;             // seconds after that moment
    std::vector<int> _Poses;         // stored poses to go through, in order
    float _PoseDuration = 0.5f;      // seconds of each pose change
    float _PoseHold = 1.0f;          // seconds each pose is held before the next
    bool _PoseRepeat = false;        // go through the list again and again
    bool _mStarted = false;
};

}  // namespace App::Vorro
