#pragma once
// The root scene's start-up work: frame rate, logging and resolution; the remote settings and
// what start-up reports of them; the ad manager's set-up; then, 0.5 s later, the launch scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace App::Core {

class RootSceneManager : public engine::Component {
    VORRO_COMPONENT_NS(RootSceneManager, "App.Core")

public:
    static constexpr float kResolutionScale = 0.8f;
    static constexpr float kShowSplashDelay = 0.5f;

    void Reflect(engine::Reflector& r) override {
        r("_PreloadPrefabs", _PreloadPrefabs);
        r("_PreloadTextureFolders", _PreloadTextureFolders);
    }
    // First frame.
    void Start() override;
    void Update() override;

    bool NeedChangeScene() const { return _mNeedChangeScene; }

protected:
    // Runs once, when the remote settings have loaded or been given up on.
    virtual void OnRemoteSettingsLoaded();
    virtual void InitializeSdk();
    virtual void ShowSplash();
    // Reads the play scene's heavy assets into the resource cache while the root scene waits
    // anyway, so the play scene and the first stage build without a pause.
    virtual void Preload();

private:
    bool _mNeedChangeScene = false;
    std::vector<std::string> _PreloadPrefabs;
    std::vector<std::string> _PreloadTextureFolders;
};

}  // namespace App::Core
