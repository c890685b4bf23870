#pragma once
// The splash scene's start-up step: asks for the stage list, resumes at the first stage not
// yet cleared, and loads the play scene, whether the download worked or not.
#include "engine/core/Component.h"

namespace App::Core {

class SplashSceneManager : public engine::Component {
    VORRO_COMPONENT_NS(SplashSceneManager, "App.Core")

public:
    static constexpr const char* kPlaySceneName = "RootPlayScene";

    void Start() override;

    // n = 1, 2, ... up to the first stage whose clear flag is not set.
    static int FirstUnclearedStage();

private:
    void DidLoad();
    bool _mDidLoad = false;
};

}  // namespace App::Core
