/*
 * Leads every outcome of the stage list request, success, failure or no manager at all, into
 * DidLoad, which chooses the stage and loads the play scene.
 */
#include "game/flow/SplashSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RequestDataManager.h"
#include "game/data/UserDataHelper.h"

namespace App::Core {

void SplashSceneManager::Start() {
    RequestDataManager* download = RequestDataManager::I();
    if (!download) {
        engine::Log::Error("SplashSceneManager: no RequestDataManager in the loaded scenes; playing the shipped stage list");
        DidLoad();
        return;
    }
    engine::Ref<SplashSceneManager> self(this);
    download->Request([self](engine::DateTime) { if (self) self->DidLoad(); },
                      [self] { if (self) self->DidLoad(); });
}

// Stops at the first gap: with 1, 2 and 4 cleared it gives 3, and with nothing cleared it gives 1.
int SplashSceneManager::FirstUnclearedStage() {
    int n = 1;
    while (UserDataHelper::IsClear(n)) ++n;
    return n;
}

void SplashSceneManager::DidLoad() {
    // The download reports once; this guards a stray second report all the same.
    if (_mDidLoad) return;
    _mDidLoad = true;
    int stageNo = FirstUnclearedStage();
    // Stored before the play scene is asked for, so the stage is already chosen when that scene
    // starts.
    PlayingDataManager::I()->SetStage(stageNo);
    engine::Trace::Write("resume_stage", {{"stage", stageNo}});
    engine::SceneManager::LoadScene(kPlaySceneName);
}

}  // namespace App::Core
