#pragma once
// The game's only gateway to the ad mediation SDK: creates the banner, rectangle, interstitial
// and rewarded units from the app configuration, keeps the fullscreen ads loaded (retrying
// failed loads with exponential back-off), paces interstitials by count, and reports each
// show's outcome to one pending callback. A scene singleton that lives for the whole run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SingletonScenoid.h"
#include "platform/admediation/AdMediationSdk.h"

namespace ZoLib {

class AdManager : public SingletonScenoid<AdManager> {
    VORRO_COMPONENT_NS(AdManager, "ZoLib")
public:
    // The one-bool outcome of a show. Interstitial: true = not shown (an error), false = shown
    // and closed. Rewarded: true = reward earned, false = closed without it.
    using DelegateWithVoid = engine::Event<bool>;

    // The retry exponent stops rising here: 2^30 s is about 34 years, more than the waits of any
    // one run add up to, so the delay of every reachable attempt is exactly 2^n s while the
    // counter can never overflow.
    static constexpr int kMaxRetryExponent = 30;

    // Pending callbacks; callers add their handler before the show call, the manager calls the
    // whole list once and empties it.
    DelegateWithVoid delegateDidCloseInterstitial;
    DelegateWithVoid delegateOnReward;

    void set_StartInterstitialCount(int count) { _mStartInterstitialCount = count; }
    void set_IntervalInterstitialCount(int count) { _mIntervalInterstitialCount = count; }

    // One-time registration and creation of the ad units; later calls do nothing.
    void Setup() override;

    void ShowBanner();
    void HideBanner();
    // Shows the rectangle in place of the banner / hides it and brings the banner back.
    void ShowRectangle();
    void HideRectangle();

    // Counts one interstitial occasion and answers whether an interstitial may be shown now.
    bool CanShowInterstitial();
    void ShowInterstitial();
    bool CanShowRewarded();
    void ShowRewarded();
    // An interstitial or rewarded ad is on screen, over the whole game.
    bool IsShowingFullscreenAd() const;

    void LoadInterstitial();
    void LoadRewarded();

    // The back-off wait after the n-th consecutive failure: 2^n seconds of game time.
    static float RetryDelaySeconds(int attempt);

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    // Read-backs for the debug panel and tests.
    bool isSetup() const { return _mAlreadySetup; }
    int retryInterstitialAttempt() const { return _mRetryInterstitialAttempt; }
    int retryRewardedAttempt() const { return _mRetryRewardedAttempt; }
    int callShowInterstitialCount() const { return _mCallShowInterstitialCount; }
    bool isEvenOnceShowInterstitial() const { return _mIsEvenOnceShowInterstitial; }
    bool isRewarded() const { return _mIsRewarded; }
    // The privacy library's debug switch: verbose SDK logging and its debugger at set-up.
    void set_IsQvDebug(bool on) { _mIsQvDebug = on; }

private:
    using Sdk = vorro_platform::AdMediationSdk;
    using Kind = Sdk::AdKind;

    static const std::string& BannerId();
    static const std::string& InterstitialId();
    static const std::string& RewardedId();
    static const std::string& RectangleId();
    static bool IsDebugBuild();

    static const std::string& UnitId(Kind kind);
    template <class... Args, class Handler>
    void Listen(Kind kind, engine::Event<Args...>& event, Handler handler);
    void SubscribeBanner();
    void SubscribeRectangle();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void Unsubscribe();
    // Takes the pending list out first, so a handler may queue the next show's callback.
    static void Resolve(DelegateWithVoid& pending, bool flg);
    void ScheduleRetry(int& attempt, Kind kind);

    // Ad event handlers.
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const Sdk::ErrorInfo& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void RectangleAdLoadedEvent();
    void RectangleAdLoadFailedEvent(const Sdk::ErrorInfo& error);
    void RectangleAdClickedEvent();
    void RectangleAdScreenPresentedEvent();
    void RectangleAdScreenDismissedEvent();
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const Sdk::ErrorInfo& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const Sdk::ErrorInfo& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdClosedEvent();
    void RewardedAdLoadedEvent();
    void RewardedAdLoadFailedEvent(const Sdk::ErrorInfo& error);
    void RewardedAdShowFailedEvent(const Sdk::ErrorInfo& error);
    void RewardedAdOpenedEvent();
    void RewardedAdClickedEvent();
    void RewardedAdRewardedEvent();
    void RewardedAdClosedEvent();

    bool _mAlreadySetup = false;
    int _mRetryInterstitialAttempt = 0;
    int _mRetryRewardedAttempt = 0;
    bool _mIsEvenOnceShowInterstitial = false;
    int _mCallShowInterstitialCount = 0;
    int _mStartInterstitialCount = 0;
    int _mIntervalInterstitialCount = 0;
    bool _mIsRewarded = false;
    bool _mIsQvDebug = false;

    // Undoes each SDK event subscription (when the manager goes before the SDK does).
    std::vector<std::function<void()>> _unsubscribers;
};

}  // namespace ZoLib
