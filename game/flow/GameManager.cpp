/*
 * Runs as a loop of callbacks rather than one straight routine. PlayStage unloads the old stage
 * scene, OnSceneUnloaded loads the next, and the stage's controller then announces itself through
 * GameServiceLocator, is prepared, and reaches ShowPreparedStage, which sets _mWillPlay. The first
 * touch, or the end of the fade on a retry, turns that flag into PlayStart. From there the
 * controller's statuses and the screens' buttons lead to Clear, Skip, Retry or DoNext, and so back
 * to PlayStage. The stage number lives in PlayingDataManager and _mCurrentStageData is a cache of
 * its data, so SetStage has to follow each change of number and precede the load.
 */
#include "game/flow/GameManager.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/core/CallAfter.h"
#include "game/core/Define.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/RemoteSettingsManager.h"
#include "game/data/RequestDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsEventKey.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsParamKey.h"
#include "game/services/ReviewHelper.h"
#include "game/services/SoundManager.h"
#include "game/services/VibeHelper.h"
#include "game/stage/GameServiceLocator.h"
#include "platform/review/InAppReviewService.h"

namespace App::Core {

namespace {
// The instance is used without a null test, so a PlayingDataManager has to exist before any stage
// work begins.
PlayingDataManager& Playing() { return *PlayingDataManager::I(); }
int StageNo() { return PlayingDataManager::I()->StageNo(); }
}  // namespace

void GameManager::Reflect(engine::Reflector& r) {
    r("_mUserInputController", _mUserInputController);
    r("_mOutGameManager", _mOutGameManager);
    r("_mSceneTransitionsController", _mSceneTransitionsController);
    r("DelayDurationShowResult", DelayDurationShowResult);
}

// The locator and scene listeners are added here because Start already loads the first stage;
// added later, they could miss its scene or its controller.
void GameManager::Awake() {
    if (auto* input = _mUserInputController.get())
        input->OnTouchBegan().Subscribe([this](const auto& touch) { TouchStart(touch); }).AddTo(this);
    else
        engine::Log::Error("GameManager: no UserInputController set; play cannot start from a touch");

    // Read once: at a time scale of 2 the delay becomes 6, and a later change of scale does not
    // alter it. It replaces whatever value the field held.
    if (engine::Application::isDevelopmentBuild()) DelayDurationShowResult = engine::Time::timeScale() * 3.0f;

    if (auto* sound = ZoLib::SoundManager::I()) sound->Setup(true);
    ZoLib::VibeHelper::I()->Setup(true);

    AttachScreenHandlers();
    if (auto* outGame = _mOutGameManager.get()) outGame->AllHide();

    // The three listeners capture a bare `this`, so their handles are kept for OnDestroy to remove
    // them.
    _mLocatedListener = GameServiceLocator::OnLocatedGameController.Add([this] { OnLocatedGameController(); });
    _mLoadedListener = engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    _mUnloadedListener = engine::SceneManager::sceneUnloaded().Add([this](engine::Scene* scene) { OnSceneUnloaded(scene); });
    _mListening = true;

    if (auto* cover = _mSceneTransitionsController.get()) cover->PrepareTransitionIn();
}

void GameManager::OnDestroy() {
    // The locator outlives every play scene; a handler left there would call a dead manager.
    if (!_mListening) return;
    // Cleared first, so a second call returns at once; a manager whose Awake never got this far
    // has no handles to remove.
    _mListening = false;
    GameServiceLocator::OnLocatedGameController.Remove(_mLocatedListener);
    // The scene events are touched only while a runtime is current; the locator's removal above
    // does not depend on one.
    if (engine::Runtime::HasCurrent()) {
        engine::SceneManager::sceneLoaded().Remove(_mLoadedListener);
        engine::SceneManager::sceneUnloaded().Remove(_mUnloadedListener);
    }
}

// Each screen is looked up separately and skipped when absent, so a scene lacking one of them
// still gets the handlers of the others.
void GameManager::AttachScreenHandlers() {
    OutGameManager* outGame = _mOutGameManager.get();
    if (!outGame) {
        engine::Log::Error("GameManager: no OutGameManager set; the screens stay as the scene has them");
        return;
    }
    if (auto* title = outGame->TitleController()) {
        title->DelegateOnSkin += [] {};
        title->DelegateOnMap += [this] { OpenStageMap(); };
    }
    if (auto* map = outGame->StageMapController()) {
        // Back hides the map and brings the title back only while the stage under it still waits
        // for its first touch. No stage is loaded, since the one under the map never left.
        map->DelegateOnBack += [this] {
            if (auto* outGame = _mOutGameManager.get()) {
                if (auto* m = outGame->StageMapController()) m->Hide();
                if (_mWillPlay) outGame->Title(!_mBackTitle);
            }
        };
        map->DelegateOnPlay += [this](int stageNo) { PlayFromMap(stageNo); };
    }
    if (auto* play = outGame->PlayController()) {
        // Restarts the same stage from its title. The retry is cancelled first because
        // ShowPreparedStage skips the title and starts play by itself when IsRetry is true.
        play->DelegateOnTitle += [this] {
            _mBackTitle = true;
            Playing().CancelRetry();
            if (auto* cover = _mSceneTransitionsController.get())
                cover->TransitionOut(TransitionDuration(), [this] { PlayStage(); });
            else
                PlayStage();
        };
        // An ad closed without its reward changes nothing. With it, _mIsWatchReward makes
        // PlayStageWithAd leave out the interstitial after this stage, until PlayStage clears the
        // flag.
        play->DelegateOnSkip += [this](bool isReward) {
            if (!isReward) return;
            _mIsWatchReward = true;
            // The scene name serves as the parameter's key, with the count of watches for that
            // scene as its value. Building the values raises the stored count, even when there is
            // no analytics manager to send them.
            const std::string& scene = _mCurrentStageData.GameType;
            SendEvent(ZoLib::AnalyticsEventKey::WatchReward, GetDefaultInGameAnalyticsKeys({scene}),
                      GetDefaultInGameAnalyticsValues({UserDataHelper::IncrementAnalyticsCount(scene)}));
            Skip();
        };
        // Only the watch is reported here; the handler does not touch the stage.
        play->DelegateOnHint += [this](bool isReward) {
            if (!isReward) return;
            SendEvent(ZoLib::AnalyticsEventKey::WatchHint,
                      GetDefaultInGameAnalyticsKeys({ZoLib::AnalyticsParamKey::GameMode}),
                      GetDefaultInGameAnalyticsValues({_mCurrentStageData.GameType}));
        };
        // A controller that can reset itself does so in place, with no cover and no reload.
        // Otherwise the play screen is hidden and the whole stage scene is loaded again through
        // Retry.
        play->DelegateOnReset += [this] {
            Playing().SetNeedBtnResetAppear(false);
            IInGameController* controller = _mGameController.get();
            if (controller && controller->CanReset()) {
                controller->Reset();
                return;
            }
            if (auto* p = _mOutGameManager ? _mOutGameManager->PlayController() : nullptr) p->Hide();
            Retry();
        };
    }
    if (auto* clear = outGame->ClearController()) clear->DelegateOnNext += [this] { DoNext(); };
    if (auto* gameOver = outGame->GameOverController())
        gameOver->DelegateOnRetry += [this] {
            Playing().SetNeedBtnResetAppear(false);
            Retry();
        };
    if (auto* offline = outGame->OfflineModal())
        offline->DelegateOnClose += [this] { ZoLib::CallAfter(this, 0.5f, [] {}); };
}

void GameManager::Start() {
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlayBgm();
    if (auto* download = RequestDataManager::I()) {
        _mRequestData = download->GetRequestData();
    } else {
        engine::Log::Error("GameManager: no RequestDataManager in the loaded scenes; the play scene has no stage list");
    }
    // Must come before PlayStage, which takes the name of the scene to load from the data cached
    // here.
    SetStage();
    PlayStage();
}

void GameManager::OpenStageMap() {
    auto* outGame = _mOutGameManager.get();
    auto* map = outGame ? outGame->StageMapController() : nullptr;
    // Only from the title of a stage waiting for its first touch; the stage stays loaded under it.
    if (!map || !_mWillPlay) return;
    if (auto* title = outGame->TitleController()) title->Hide();
    map->Show(_mRequestData.Count());
}

// The map closes even when the pick is then refused, as it is for a number below 1 or when no
// stage is waiting for a touch.
void GameManager::PlayFromMap(int stageNo) {
    auto* outGame = _mOutGameManager.get();
    if (auto* map = outGame ? outGame->StageMapController() : nullptr) map->Hide();
    if (!_mWillPlay || stageNo < 1) return;
    // Decided before play, because clearing the stage sets the very flag read here; NextStage uses
    // the answer later.
    _mReplaying = UserDataHelper::IsClear(stageNo);
    _mBackTitle = true;
    Playing().CancelRetry();
    // The stage under the map is the one picked: its title again, no reload.
    if (stageNo == StageNo()) {
        if (outGame) outGame->Title(false);
        return;
    }
    // The number changes first, since SetStage looks up the data of whatever StageNo returns.
    Playing().SetStage(stageNo);
    SetStage();
    // Dropped before the cover closes, so a touch during the fade cannot start the stage being
    // left.
    _mWillPlay = false;
    if (auto* cover = _mSceneTransitionsController.get())
        cover->TransitionOut(TransitionDuration(), [this] { PlayStage(); });
    else
        PlayStage();
}

// Retries and returns to the title skip this call, as their stage number stays the same.
void GameManager::SetStage() {
    _mCurrentStageData = _mRequestData.GetStageData(StageNo());
}

// At a time scale of 2 the 0.5 becomes 1.0, so a fade counted in scaled time lasts equally long in
// real time at either scale.
float GameManager::TransitionDuration() const { return _SceneTransitionsSpeed * engine::Time::timeScale(); }

// Starts a stage from scratch and returns before its scene exists. The flags of the previous run
// are reset here, which is why PlayStageWithAd has to read _mIsWatchReward before calling it.
void GameManager::PlayStage() {
    _mIsWatchReward = false;
    _mStageEnded = false;
    if (auto* outGame = _mOutGameManager.get()) outGame->SetStageNo(StageNo());
    engine::Trace::Write("play_stage", {{"stage", StageNo()},
                                        {"scene", _mCurrentStageData.GameType},
                                        {"retry", Playing().IsRetry()}});
    _mWillPlay = false;
    if (auto* play = _mOutGameManager ? _mOutGameManager->PlayController() : nullptr) play->StopHint();
    // With just the play scene loaded, as on the first call from Start, there is nothing to unload
    // and the load starts directly. Otherwise it waits for OnSceneUnloaded, so two stage scenes
    // are not up together.
    if (engine::SceneManager::sceneCount() < 2 || !_mCurrentGameScene) {
        LoadCurrentGameScene();
    } else {
        // Recorded before the unload is requested, so OnSceneUnloaded recognises the scene however
        // soon the event comes.
        _mUnloadingScene = _mCurrentGameScene.get();
        engine::SceneManager::UnloadSceneAsync(_mUnloadingScene);
    }
}

void GameManager::LoadCurrentGameScene() {
    if (_mCurrentStageData.GameType.empty()) {
        engine::Log::Error("GameManager: the stage list has no entry for stage " + std::to_string(StageNo()));
        return;
    }
    // Additive keeps the play scene, and this manager with it, loaded beside the stage;
    // OnSceneLoaded ignores scenes loaded in another mode.
    engine::SceneManager::LoadSceneAsync(_mCurrentStageData.GameType, engine::LoadSceneMode::Additive);
}

void GameManager::OnSceneUnloaded(engine::Scene* scene) {
    // Only the stage scene this manager let go of brings the next one; any other scene coming
    // and going (the play scene itself at a quit, an overlay's scene) loads nothing.
    if (!scene || scene != _mUnloadingScene || IsDestroying()) return;
    // Forgotten at once: only an address is kept, and a later scene could be given the same one.
    _mUnloadingScene = nullptr;
    LoadCurrentGameScene();
}

// Takes only an additively loaded scene whose name equals the current GameType and which is not
// the manager's own. What is recorded here is what the next PlayStage unloads.
void GameManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode) {
    if (!scene || mode != engine::LoadSceneMode::Additive || scene == entik()->scene()) return;
    if (scene->name() != _mCurrentStageData.GameType) return;
    _mCurrentGameScene = scene;
    engine::SceneManager::SetActiveScene(scene);
}

// A notification that comes while the locator holds no controller leaves the previous one and its
// subscriptions in place.
void GameManager::OnLocatedGameController() {
    IInGameController* controller = GameServiceLocator::GetGameController();
    if (!controller) return;
    _mGameController = controller;
    // Held by the manager, so they end with it; a new stage's controller replaces the last one's,
    // so the stages played leave no subscriptions behind.
    _mStatusSubscription = controller->ObservableStatus().Subscribe([this](kInGameStatus s) { ChangeInGameStatus(s); });
    _mProgressSubscription = controller->ObservableProgress().Subscribe([this](float p) { ChangeProgress(p); });
    if (auto* cover = _mSceneTransitionsController.get()) cover->PrepareTransitionIn();

    // The controller announces itself while its scene is still being built; preparing starts on
    // the next frame, when every object of that scene is awake, and runs as the controller's
    // own routine so that it ends with the stage scene.
    auto* owner = dynamic_cast<engine::Component*>(controller);
    // Delayed calls and coroutines need a component as their owner, which the controller interface
    // alone does not promise; hence the cast.
    if (!owner) {
        engine::Log::Error("GameManager: the stage controller is not a component; it cannot be prepared");
        return;
    }
    // The callbacks run a frame or more later, when the stage or the manager may be gone. `owner`
    // and `target` are the same object, so testing `target` also covers the bare `owner` pointer.
    engine::Ref<IInGameController> target(controller);
    engine::Ref<GameManager> self(this);
    // Taken now, so Prepare gets the number this controller was located for even if the current
    // one changes before the next frame.
    int stageNo = StageNo();
    ZoLib::CallAfter(owner, 0.0f, [owner, target, self, stageNo] {
        if (!target || !self) return;
        owner->StartCoroutine(target->Prepare(stageNo, [self] {
            // A card that came up while the stage was being prepared keeps it covered until it
            // closes: the title and the fade wait, as the rest of the game does under a card.
            if (self) self->AfterCards([self] {
                if (self) self->ShowPreparedStage();
            });
        }));
    });
}

void GameManager::ShowPreparedStage() {
    engine::Ref<GameManager> self(this);
    // Set before the fade begins, so a touch while the cover is still opening already starts play.
    _mWillPlay = true;
    bool retry = Playing().IsRetry();
    // _mBackTitle begins as true, so the first title gets false. PlayStart clears it, so the title
    // of the stage that follows gets true. A retry shows no title; `afterCover` starts its play
    // instead.
    if (!retry && _mOutGameManager) _mOutGameManager->Title(!_mBackTitle);
    auto afterCover = [self, retry] {
        engine::Trace::Write("stage_uncovered", {{"stage", StageNo()}});
        // A touch during the fade may already have started play.
        if (self && retry && self->_mWillPlay) self->WillPlay();
    };
    if (auto* cover = _mSceneTransitionsController.get())
        cover->TransitionIn(TransitionDuration(), afterCover);
    else
        afterCover();
    engine::Trace::Write("stage_ready", {{"stage", StageNo()}, {"retry", retry}});
}

void GameManager::TouchStart(const ZoLib::UserInputController::TouchData& touchData) {
    // Touches on the interface are dropped here, so pressing a title button does not also start
    // the stage.
    if (touchData.OnUGUI) return;
    if (_mWillPlay) WillPlay();
    if (auto* outGame = _mOutGameManager.get()) outGame->TouchStart();
}

void GameManager::WillPlay() {
    // Cleared before anything else, so each prepared stage starts once, whether by TouchStart or
    // by the end of a retry's fade.
    _mWillPlay = false;
    if (auto* outGame = _mOutGameManager.get()) outGame->WillPlay();
    PlayStart();
}

void GameManager::PlayStart() {
    int n = StageNo();
    // LevelStart goes out once per stage number, as the flag is saved; GameStart below goes out on
    // every play, retries included.
    if (UserDataHelper::IsFirstPlay(n)) {
        SendEvent(ZoLib::AnalyticsEventKey::LevelStart, GetDefaultInGameAnalyticsKeys(), GetDefaultInGameAnalyticsValues());
        UserDataHelper::AlreadyPlay(n);
    }
    SendEvent(ZoLib::AnalyticsEventKey::GameStart, GetDefaultInGameAnalyticsKeys({ZoLib::AnalyticsParamKey::GameMode}),
              GetDefaultInGameAnalyticsValues({_mCurrentStageData.GameType}));
    _mBackTitle = false;
    // Read once so that banner and screen agree: when the skip is offered the banner is hidden,
    // otherwise it is shown.
    bool needSkip = Playing().NeedShowSkip();
    if (auto* ads = ZoLib::AdManager::I()) {
        if (needSkip)
            ads->HideBanner();
        else
            ads->ShowBanner();
    }
    if (auto* outGame = _mOutGameManager.get()) {
        outGame->Play(needSkip);
        if (auto* play = outGame->PlayController()) {
            play->SetHintStage(_mCurrentStageData.StageFrameNo);
            // After the second miss in a row, once: the hint is there.
            if (Playing().RetryCount() == 2) play->PulseHint();
        }
    }
    // Comes last, so the screens are already in their playing state when the controller begins to
    // publish statuses.
    if (auto* controller = _mGameController.get()) controller->PlayStart();
}

void GameManager::ChangeInGameStatus(kInGameStatus status) {
    auto* outGame = _mOutGameManager.get();
    // After a skip the stage plays on under the clear screen: a merge or a lost ball then must
    // neither pay twice nor move the game a second time.
    if (_mStageEnded) return;
    // The two "Will" statuses only move the screens, while the final ones run the full methods.
    // The statuses with nothing to do are listed instead of left to a default, so a compiler can
    // warn when a new one is added.
    switch (status) {
        case kInGameStatus::WillClear:
            if (outGame) outGame->WillClear();
            break;
        case kInGameStatus::Clear: Clear(false); break;
        case kInGameStatus::WillGameOver:
            if (outGame) outGame->WillGameOver();
            break;
        case kInGameStatus::GameOver: GameOver(); break;
        case kInGameStatus::Skip: Skip(); break;
        case kInGameStatus::Retry: Retry(); break;
        case kInGameStatus::None:
        case kInGameStatus::Title:
        case kInGameStatus::Playing:
        case kInGameStatus::CantTouchPlaying: break;
    }
}

void GameManager::ChangeProgress(float progress) {
    if (auto* outGame = _mOutGameManager.get()) outGame->ChangeProgress(progress);
}

void GameManager::WillClear() {
    if (auto* outGame = _mOutGameManager.get()) outGame->WillClear();
}

void GameManager::WillGameOver() {
    if (auto* outGame = _mOutGameManager.get()) outGame->WillGameOver();
}

// Sets the flag unconditionally, despite the name, and pays no coins; the paying path is Clear.
void GameManager::SetStageClearIfNeed() { UserDataHelper::SetIsClear(StageNo()); }

void GameManager::Clear(bool fromSkip) {
    // Tested again here because the skip button and the debug call do not pass through
    // ChangeInGameStatus. Without it a skip pressed after a clear would pay a second time.
    if (_mStageEnded) return;
    int n = StageNo();
    _mStageEnded = true;
    // The coins are saved with the clear, not when the clear screen shows: a game ended in the
    // second between would keep the stage cleared and never pay for it. The counter still
    // counts up at the clear screen.
    UserDataHelper::SetIsClearAndAddHasCoin(n, _ClaimCoin);
    // This flag is separate from the one saved just above. It limits LevelComplete to a stage's
    // first clear, whereas _ClaimCoin is passed on every clear, replays and skips included.
    if (UserDataHelper::IsFirstClear(n)) {
        UserDataHelper::AlreadyClear(n);
        SendEvent(ZoLib::AnalyticsEventKey::LevelComplete, GetDefaultInGameAnalyticsKeys(),
                  GetDefaultInGameAnalyticsValues());
    }
    SendEvent(ZoLib::AnalyticsEventKey::GameEnd, GetDefaultInGameAnalyticsKeys({ZoLib::AnalyticsParamKey::GameMode}),
              GetDefaultInGameAnalyticsValues({_mCurrentStageData.GameType}));
    // A skip shows the clear screen without the result delay, since no final moment of play is
    // there to watch.
    ZoLib::CallAfter(this, fromSkip ? 0.0f : DelayDurationShowResult, [this] { ShowClear(); });
}

void GameManager::ShowClear() {
    // At most this starts a coroutine, so the clear screen goes up without waiting for the review
    // card.
    ShowReviewIfNeed();
    // The coin counter would otherwise keep the balance it read when the title first showed.
    PlayingDataManager::I()->RedrawCoinText(true);
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(Define::kSe::Clear);
    engine::Trace::Write("show_clear", {{"stage", StageNo()}, {"coins", UserDataHelper::GetHasCoin()}});
    if (auto* outGame = _mOutGameManager.get()) outGame->Clear();
}

// With a first stage of 5 and a frequency of 3, stages 5, 8 and 11 ask and 4, 6 and 7 do not. A
// frequency of 0 asks at stage 5 alone: the equality is tested first, and the zero then returns
// before it could become a divisor.
bool GameManager::NeedReview(int s, int f, int q) {
    if (s == f) return true;
    if (s < f || q == 0) return false;
    // In 64 bits, where neither the distance nor the frequency's magnitude can overflow.
    int64_t distance = int64_t{s} - f;
    // Widened before it is negated: -2147483648 has no positive counterpart in 32 bits.
    int64_t every = q < 0 ? -int64_t{q} : int64_t{q};
    return distance % every == 0;
}

void GameManager::ShowReviewIfNeed() {
    auto* settings = RemoteSettingsManager::I();
    int f = settings ? settings->GetFirstReviewStage() : RemoteSettingsManager::DefaultValue::FirstReviewStage;
    int q = settings ? settings->GetReviewFrequency() : RemoteSettingsManager::DefaultValue::ReviewFrequency;
    // The stage number is still that of the stage just cleared, because NextStage runs only after
    // the clear screen's button.
    if (NeedReview(StageNo(), f, q)) RequestReview();
}

void GameManager::RequestReview() {
    if (!ZoLib::ReviewHelper::CanUseReviewController()) return;
    // Marks the start of the sequence, not a visible card; either step may still end without one.
    engine::Trace::Write("review_request", {{"stage", StageNo()}});
    StartCoroutine(ReviewSequence());
}

// Two steps, polled frame by frame: the flow is requested first, and its result is what the launch
// needs. The wait for other cards sits between them because an ad may come up while the request is
// pending.
engine::Routine GameManager::ReviewSequence() {
    // The outcome is not reported anywhere: a failed step just ends the sequence.
    auto& review = vorro_platform::InAppReviewService::Current();
    // Plain frame waits: a lambda temporary inside co_await is destroyed twice by this compiler.
    auto request = review.RequestReviewFlow();
    while (!request->isDone()) co_await engine::NextFrame{};
    if (request->error() != vorro_platform::ReviewErrorCode::NoError || !request->GetResult()) co_return;
    // One card at a time: the review waits for an ad on screen to close.
    while (IsCardUp()) co_await engine::NextFrame{};
    auto launch = review.LaunchReviewFlow(*request->GetResult());
    while (!launch->isDone()) co_await engine::NextFrame{};
}

bool GameManager::IsCardUp() {
    auto* ads = ZoLib::AdManager::I();
    return (ads && ads->IsShowingFullscreenAd()) || vorro_platform::InAppReviewService::Current().isCardVisible();
}

// `then` may run before this returns, so callers must have their state ready. When it has to wait,
// it does so in this manager's own coroutine.
void GameManager::AfterCards(std::function<void()> then) {
    if (IsCardUp())
        StartCoroutine(WaitForCards(std::move(then)));
    else
        then();
}

// `then` is taken by value so that the coroutine keeps its own copy; a reference would dangle once
// AfterCards has returned.
engine::Routine GameManager::WaitForCards(std::function<void()> then) {
    while (IsCardUp()) co_await engine::NextFrame{};
    then();
}

// Only the screen follows, after the result delay; no progress is saved and no event is sent here.
void GameManager::GameOver() {
    ZoLib::CallAfter(this, DelayDurationShowResult, [this] {
        if (auto* outGame = _mOutGameManager.get()) outGame->GameOver();
    });
}

// A skip counts as a clear: the stage is marked cleared and the coins are paid. The guard in Clear
// makes a second skip of the same stage do nothing.
void GameManager::Skip() {
    Playing().SetNeedBtnResetAppear(false);
    Clear(true);
}

void GameManager::Retry() {
    // Runs once the cover is closed, so the stage is not swapped in view. The retry is recorded
    // before PlayStage because ShowPreparedStage later reads it to leave out the title.
    auto then = [this] {
        Playing().Retry();
        PlayStage();
    };
    if (auto* cover = _mSceneTransitionsController.get())
        cover->TransitionOut(TransitionDuration(), then);
    else
        then();
}

// The stage number moves on only after the cover has closed; until then the cleared stage remains
// the current one.
void GameManager::DoNext() {
    if (auto* cover = _mSceneTransitionsController.get())
        cover->TransitionOut(TransitionDuration(), [this] { NextStage(); });
    else
        NextStage();
}

void GameManager::NextStage() {
    Playing().NextStage();
    // A replay from the map leads back to where the player's progress stands.
    if (_mReplaying) {
        _mReplaying = false;
        // Overrides the number NextStage has just set. If stage 3 is replayed while 8 is the first
        // not yet cleared, the step to 4 is replaced by 8. It has to happen before SetStage looks
        // up the data.
        Playing().SetStage(UIStageMapController::FirstUnclearedStage());
    }
    SetStage();
    PlayStageWithAd();
}

// Goes straight to the stage after a rewarded watch, or when no interstitial can be shown.
// Otherwise the next stage starts from the ad's close callback.
void GameManager::PlayStageWithAd() {
    auto* ads = ZoLib::AdManager::I();
    if (_mIsWatchReward || !ads || !ads->CanShowInterstitial()) {
        PlayStage();
        return;
    }
    SendEvent(ZoLib::AnalyticsEventKey::WatchInterstitial, GetDefaultInGameAnalyticsKeys(),
              GetDefaultInGameAnalyticsValues());
    engine::Ref<GameManager> self(this);
    // Added before the ad is shown, so its closing cannot be missed. A close with an error also
    // goes on to PlayStage, or the game would stay waiting behind the cover.
    ads->delegateDidCloseInterstitial += [self](bool /*isError*/) {
        if (self) self->PlayStage();
    };
    // One card at a time: the ad waits for the review card to close.
    AfterCards([] {
        // Looked up again, since the wait for the review card may last many frames.
        if (auto* ads = ZoLib::AdManager::I()) ads->ShowInterstitial();
    });
}

// Marks the stage cleared without coins, clear events or result screen, then moves on as usual, so
// an interstitial may still appear.
void GameManager::PlayNextStage_Debug() {
    if (auto* outGame = _mOutGameManager.get()) outGame->Skip();
    SetStageClearIfNeed();
    NextStage();
}

// Goes back with neither cover nor ad; the data is refreshed before the load, as for any change of
// number.
void GameManager::PlayPrevStage_Debug() {
    Playing().PrevStage();
    SetStage();
    PlayStage();
}

// With the retry cancelled, the stage comes back with its title and waits for a touch instead of
// starting by itself.
void GameManager::Retry_Debug() {
    Playing().CancelRetry();
    PlayStage();
}

void GameManager::Clear_Debug() { Clear(false); }

// Goes through the controller, so the game over screen follows only when the controller publishes
// that status.
void GameManager::GameOver_Debug() {
    if (auto* controller = _mGameController.get()) controller->GameOverForce_Debug();
}

// Keys and values are paired by position: four defaults, then the additions. A caller adding
// GameMode here must add one value in GetDefaultInGameAnalyticsValues, making five of each.
std::vector<std::string> GameManager::GetDefaultInGameAnalyticsKeys(const std::vector<std::string>& additionalKeys) const {
    std::vector<std::string> keys = {ZoLib::AnalyticsParamKey::LevelIndex, ZoLib::AnalyticsParamKey::DlVersion,
                                     ZoLib::AnalyticsParamKey::Version, ZoLib::AnalyticsParamKey::TestName};
    keys.insert(keys.end(), additionalKeys.begin(), additionalKeys.end());
    return keys;
}

std::vector<ZoLib::AnalyticsValue> GameManager::GetDefaultInGameAnalyticsValues(
    const std::vector<ZoLib::AnalyticsValue>& additionalValues) const {
    auto* settings = RemoteSettingsManager::I();
    // The order must match the keys: level index, first-launch version, running version, test
    // name. Without remote settings the built-in test name fills the last place, so the count
    // stays at four.
    std::vector<ZoLib::AnalyticsValue> values = {
        StageNo(), UserDataHelper::GetDlVersion(), engine::Application::version(),
        settings ? settings->GetTestName() : std::string(ZoLib::DefaultValue::TestName)};
    values.insert(values.end(), additionalValues.begin(), additionalValues.end());
    return values;
}

void GameManager::SendEvent(const std::string& name, const std::vector<std::string>& keys,
                            const std::vector<ZoLib::AnalyticsValue>& values) const {
    // Without an analytics manager the event is dropped, not queued. Callers save their first-time
    // flags regardless, so a dropped LevelStart or LevelComplete is not sent on a later play.
    if (auto* analytics = ZoLib::AnalyticsManager::I()) analytics->SendEvent(name, keys, values);
}

}  // namespace App::Core
