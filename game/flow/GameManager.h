#pragma once
// Drives play in the play scene: loads the current stage's scene next to it, lets the stage's
// controller prepare it, shows the title, starts play at the first touch, and follows the
// controller's published status to drive the screens, save progress and coins, report to
// analytics, show ads and ask for a store review. Every stage change goes through the cover.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reactive/Subscription.h"
#include "game/core/IInGameController.h"
#include "game/core/UserInputController.h"
#include "game/data/RequestData.h"
#include "game/data/StageData.h"
#include "game/flow/SceneTransitionsController.h"
#include "game/services/AnalyticsValue.h"
#include "game/ui/OutGameManager.h"

namespace App::Core {

class GameManager : public engine::Component {
    VORRO_COMPONENT_NS(GameManager, "App.Core")

public:
    static constexpr float _SceneTransitionsSpeed = 0.5f;
    static constexpr int _ClaimCoin = 10;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void WillClear();
    void WillGameOver();
    void Clear(bool fromSkip);
    void ShowClear();
    void GameOver();
    void Skip();
    void Retry();
    void DoNext();
    void NextStage();
    void PlayStage();
    void PlayStageWithAd();
    void SetStage();
    // The stage map: opened from the title while it waits for the first touch; a tile plays
    // its stage (a cleared one as a replay, after which play goes on with the first stage not
    // yet cleared); back returns to the title.
    void OpenStageMap();
    void PlayFromMap(int stageNo);

    void PlayNextStage_Debug();
    void PlayPrevStage_Debug();
    void Retry_Debug();
    void Clear_Debug();
    void GameOver_Debug();

    // "level_index", "dl_version", "version", "test_name", then `additionalKeys`.
    std::vector<std::string> GetDefaultInGameAnalyticsKeys(const std::vector<std::string>& additionalKeys = {}) const;
    std::vector<ZoLib::AnalyticsValue> GetDefaultInGameAnalyticsValues(
        const std::vector<ZoLib::AnalyticsValue>& additionalValues = {}) const;

    // Whether clearing stage `stageNo` asks for a review, with the first review stage and the
    // review frequency given (a negative frequency counts as its absolute value).
    static bool NeedReview(int stageNo, int firstReviewStage, int reviewFrequency);

    // Read-backs for the debug panel and tests.
    float DelayDurationShowResult = 1.0f;
    const StageData& CurrentStageData() const { return _mCurrentStageData; }
    IInGameController* GameController() const { return _mGameController.get(); }
    engine::Scene* CurrentGameScene() const { return _mCurrentGameScene.get(); }
    bool WillPlayPending() const { return _mWillPlay; }
    bool BackTitle() const { return _mBackTitle; }
    bool IsWatchReward() const { return _mIsWatchReward; }
    bool IsReplaying() const { return _mReplaying; }
    OutGameManager* outGameManager() const { return _mOutGameManager.get(); }

private:
    void AttachScreenHandlers();
    void OnLocatedGameController();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene* scene);
    void LoadCurrentGameScene();
    void TouchStart(const ZoLib::UserInputController::TouchData& touchData);
    void WillPlay();
    void PlayStart();
    void ChangeInGameStatus(kInGameStatus status);
    void ChangeProgress(float progress);
    void SetStageClearIfNeed();
    void ShowReviewIfNeed();
    void RequestReview();
    engine::Routine ReviewSequence();
    // The title and the fade of a stage its controller has prepared.
    void ShowPreparedStage();
    // An ad or the review card is on screen. A second card, and the game under the first, wait
    // until it has closed: AfterCards runs `then` at once when no card is up, else once none is.
    static bool IsCardUp();
    void AfterCards(std::function<void()> then);
    engine::Routine WaitForCards(std::function<void()> then);
    void SendEvent(const std::string& name, const std::vector<std::string>& keys,
                   const std::vector<ZoLib::AnalyticsValue>& values) const;
    float TransitionDuration() const;

    engine::Ref<ZoLib::UserInputController> _mUserInputController;
    engine::Ref<OutGameManager> _mOutGameManager;
    engine::Ref<SceneTransitionsController> _mSceneTransitionsController;
    RequestData _mRequestData;
    StageData _mCurrentStageData;
    engine::Ref<IInGameController> _mGameController;
    engine::Ref<engine::Scene> _mCurrentGameScene;
    // The stage scene asked to unload; compared by address only, it may be gone already.
    engine::Scene* _mUnloadingScene = nullptr;
    bool _mIsWatchReward = false;
    bool _mWillPlay = false;
    bool _mBackTitle = true;
    // The stage has been cleared or skipped: whatever its controller reports after that (a
    // merge, a lost ball) moves nothing; the next PlayStage starts afresh.
    bool _mStageEnded = false;
    // The stage playing was picked on the map after it had been cleared.
    bool _mReplaying = false;

    int _mLocatedListener = 0;
    int _mLoadedListener = 0;
    int _mUnloadedListener = 0;
    bool _mListening = false;
    engine::Subscription _mStatusSubscription;
    engine::Subscription _mProgressSubscription;
};

}  // namespace App::Core
