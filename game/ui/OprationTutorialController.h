/*
 * Links gestures to hint objects by position: the scene supplies the object list, and Setup uses
 * the gesture's value as an index into it and looks up the animation at run time.
 */
#pragma once
// The gesture hint: shows the one hint object that matches a gesture and plays its "Appeal"
// animation.
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

namespace App::Core {

class OprationTutorialController : public engine::Component {
    VORRO_COMPONENT_NS(OprationTutorialController, "App.Core")
public:
    // Values 0 to 5 are positions in _mTutorialObjects, so renumbering them changes which hint is
    // shown.
    enum class kOperationType : int32_t {
        __START__ = -1,
        TapToStart = 0,
        TapToThrow = 1,
        IO = 2,
        HoldAndRelease = 3,
        SwipeToStart = 4,
        DrawTheFace = 5,
        __END__ = 6
    };

    void Reflect(engine::Reflector& r) override;

    void Setup(kOperationType type);
    void Hide();
    void Appeal();

    kOperationType type() const { return _mType; }

private:
    std::vector<engine::Ref<engine::Entik>> _mTutorialObjects;
    engine::Ref<engine::Animation> _mAnimation;
    kOperationType _mType = kOperationType::TapToStart;
};

}  // namespace App::Core

// Names follow the values from first = -1, so value v sits at index v + 1: SwipeToStart (4) is at
// index 5.
template <> struct engine::EnumNames<App::Core::OprationTutorialController::kOperationType> {
    static constexpr int first = -1;
    static constexpr const char* names[] = {"__START__", "TapToStart",     "TapToThrow",  "IO",
                                            "HoldAndRelease", "SwipeToStart", "DrawTheFace", "__END__"};
};
