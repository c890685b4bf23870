/*
 * Drives the ad units of the mediation SDK and turns its events into game callbacks. Setup
 * subscribes to the events of a kind before creating or loading its unit; each event then passes
 * the filter in Listen and lands in a small handler. Load failures go through ScheduleRetry back
 * to the load call, while a finished or failed fullscreen show resolves the pending callback and
 * loads the next ad. In development builds the show calls display no ads: banner and rectangle are
 * hidden, interstitials resolve as not shown and rewarded ads pay out at once.
 */
#include "game/services/AdManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "game/core/CallAfter.h"
#include "game/data/AppConfigReader.h"

namespace ZoLib {
namespace {

constexpr const char* kLog = "AdSdkCallbacks ==== ";

void Say(const char* text) {
    engine::Log::Info(std::string(kLog) + text);
}

void Say(const char* text, const vorro_platform::AdMediationSdk::ErrorInfo& error) {
    engine::Log::Info(std::string(kLog) + text +
                      vorro_platform::AdMediationSdk::ErrorCodeName(error.code));
}

// Each "ad" trace entry names the kind, the unit and how the request ended, so a show can be
// followed without the SDK's own log.
void TraceOutcome(const char* kind, const std::string& unit, const char* outcome) {
    engine::Trace::Write("ad", {{"kind", kind}, {"unit", unit}, {"outcome", outcome}});
}

vorro_platform::AdMediationSdk& TheSdk() {
    return vorro_platform::AdMediationSdk::Current();
}

}  // namespace

// ---- Configuration --------------------------------------------------------------------------

const std::string& AdManager::BannerId() {
    // An empty id means the unit is not configured; the show, hide and load methods check for that
    // before they reach the SDK.
    return AppConfigReader::Instance().MediationBannerAdUnitId();
}
const std::string& AdManager::InterstitialId() {
    return AppConfigReader::Instance().MediationInterstitialAdUnitId();
}
const std::string& AdManager::RewardedId() {
    return AppConfigReader::Instance().MediationRewardedAdUnitId();
}
const std::string& AdManager::RectangleId() {
    return AppConfigReader::Instance().MediationRectangleAdUnitId();
}
bool AdManager::IsDebugBuild() {
    return engine::Application::isDevelopmentBuild();
}

float AdManager::RetryDelaySeconds(int attempt) {
    // ldexp(1, n) is 2^n: attempt 1 gives 2 s, attempt 3 gives 8 s. The clamp turns a negative
    // attempt into 0 (1 s) and holds larger ones at 30; powers of two are exact in a float.
    return std::ldexp(1.0f, std::clamp(attempt, 0, kMaxRetryExponent));
}

void AdManager::Reflect(engine::Reflector& r) {
    r("_mStartInterstitialCount", _mStartInterstitialCount);
    r("_mIntervalInterstitialCount", _mIntervalInterstitialCount);
    r("_mIsQvDebug", _mIsQvDebug);
}

void AdManager::Start() {
    // Occasions counted before Start are dropped; whether an interstitial was already shown is
    // left as it is.
    _mCallShowInterstitialCount = 0;
}

void AdManager::OnDestroy() {
    Unsubscribe();
}

// ---- Set-up ---------------------------------------------------------------------------------

void AdManager::Setup() {
    // The base set-up runs on every call; the guard below covers just the ad units.
    SingletonScenoid<AdManager>::Setup();
    if (_mAlreadySetup) return;
    // Must be set before the units are created: ShowBanner and HideRectangle, called further down,
    // return early while it is false.
    _mAlreadySetup = true;

    auto& sdk = TheSdk();
    if (_mIsQvDebug) {
        sdk.SetVerboseLogging(true);
        sdk.ShowMediationDebugger();
    }

    if (!BannerId().empty()) {
        // Subscribed before the unit is created, so that a load result cannot arrive with nobody
        // listening.
        SubscribeBanner();
        sdk.CreateBanner(BannerId());
        sdk.SetBannerBackgroundColor(
            BannerId(), AppConfigReader::Instance().Config().MediationBannerBackgroundColor);
        ShowBanner();
    }

    // No id check is needed here: with an empty id LoadInterstitial and LoadRewarded return at
    // once, and the subscriptions stay idle.
    SubscribeInterstitial();
    LoadInterstitial();

    SubscribeRewarded();
    LoadRewarded();

    if (!RectangleId().empty()) {
        SubscribeRectangle();
        sdk.CreateMRec(RectangleId());
        // The rectangle starts hidden. This call also ends in ShowBanner, so the banner is asked
        // for a second time, which keeps the same state.
        HideRectangle();
    }
}

const std::string& AdManager::UnitId(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return BannerId();
        case Kind::Rectangle:
            return RectangleId();
        case Kind::Interstitial:
            return InterstitialId();
        case Kind::Rewarded:
            return RewardedId();
    }
    // Reached just for a value outside the four kinds; it gives the function a result on every
    // path.
    return BannerId();
}

// Wraps a handler in a filter, adds it to the SDK event and records how to remove it. The event's
// argument types are deduced, so one template serves events of different shapes, provided the ad
// unit id comes first.
template <class... Args, class Handler>
void AdManager::Listen(Kind kind, engine::Event<Args...>& event, Handler handler) {
    engine::Ref<AdManager> self(this);
    int id = event.Add([self, kind, handler](Args... args) {
        // An event after the manager has gone reaches nobody; nor do events of other units
        // (the SDK raises one event per kind for every unit of that kind).
        AdManager* manager = self.get();
        if (!manager) return;
        // The tuple holds references, so picking the first argument copies nothing.
        const std::string& adUnitId = std::get<0>(std::forward_as_tuple(args...));
        if (adUnitId != UnitId(kind)) return;
        handler(*manager, args...);
    });
    // The undo step keeps a reference to the SDK's event, not a copy, so it may run only while the
    // SDK exists; Unsubscribe checks that.
    _unsubscribers.push_back([&event, id] { event.Remove(id); });
}

void AdManager::SubscribeBanner() {
    auto& e = TheSdk().Events(Kind::Banner);
    Listen(Kind::Banner, e.loaded, [](AdManager& m, auto&&...) { m.BannerAdLoadedEvent(); });
    // Listen passes on all event arguments, so the lambda must accept the unit id even though it
    // has no use for it.
    Listen(Kind::Banner, e.loadFailed,
           [](AdManager& m, const std::string&, const Sdk::ErrorInfo& error) {
               m.BannerAdLoadFailedEvent(error);
           });
    Listen(Kind::Banner, e.clicked, [](AdManager& m, auto&&...) { m.BannerAdClickedEvent(); });
    Listen(Kind::Banner, e.expanded,
           [](AdManager& m, auto&&...) { m.BannerAdScreenPresentedEvent(); });
    Listen(Kind::Banner, e.collapsed,
           [](AdManager& m, auto&&...) { m.BannerAdScreenDismissedEvent(); });
}

void AdManager::SubscribeRectangle() {
    auto& e = TheSdk().Events(Kind::Rectangle);
    Listen(Kind::Rectangle, e.loaded, [](AdManager& m, auto&&...) { m.RectangleAdLoadedEvent(); });
    Listen(Kind::Rectangle, e.loadFailed,
           [](AdManager& m, const std::string&, const Sdk::ErrorInfo& error) {
               m.RectangleAdLoadFailedEvent(error);
           });
    Listen(Kind::Rectangle, e.clicked,
           [](AdManager& m, auto&&...) { m.RectangleAdClickedEvent(); });
    Listen(Kind::Rectangle, e.expanded,
           [](AdManager& m, auto&&...) { m.RectangleAdScreenPresentedEvent(); });
    Listen(Kind::Rectangle, e.collapsed,
           [](AdManager& m, auto&&...) { m.RectangleAdScreenDismissedEvent(); });
}

void AdManager::SubscribeInterstitial() {
    auto& e = TheSdk().Events(Kind::Interstitial);
    Listen(Kind::Interstitial, e.loaded,
           [](AdManager& m, auto&&...) { m.InterstitialAdReadyEvent(); });
    Listen(Kind::Interstitial, e.loadFailed,
           [](AdManager& m, const std::string&, const Sdk::ErrorInfo& error) {
               m.InterstitialAdLoadFailedEvent(error);
           });
    Listen(Kind::Interstitial, e.displayed,
           [](AdManager& m, auto&&...) { m.InterstitialAdShowSucceededEvent(); });
    // A display failure carries the ad's info after the error, one argument more than a load
    // failure, hence the longer parameter list.
    Listen(Kind::Interstitial, e.displayFailed,
           [](AdManager& m, const std::string&, const Sdk::ErrorInfo& error, const Sdk::AdInfo&) {
               m.InterstitialAdShowFailedEvent(error);
           });
    Listen(Kind::Interstitial, e.clicked,
           [](AdManager& m, auto&&...) { m.InterstitialAdClickedEvent(); });
    Listen(Kind::Interstitial, e.hidden,
           [](AdManager& m, auto&&...) { m.InterstitialAdClosedEvent(); });
}

void AdManager::SubscribeRewarded() {
    auto& e = TheSdk().Events(Kind::Rewarded);
    Listen(Kind::Rewarded, e.loaded, [](AdManager& m, auto&&...) { m.RewardedAdLoadedEvent(); });
    Listen(Kind::Rewarded, e.loadFailed,
           [](AdManager& m, const std::string&, const Sdk::ErrorInfo& error) {
               m.RewardedAdLoadFailedEvent(error);
           });
    Listen(Kind::Rewarded, e.displayFailed,
           [](AdManager& m, const std::string&, const Sdk::ErrorInfo& error, const Sdk::AdInfo&) {
               m.RewardedAdShowFailedEvent(error);
           });
    Listen(Kind::Rewarded, e.displayed, [](AdManager& m, auto&&...) { m.RewardedAdOpenedEvent(); });
    Listen(Kind::Rewarded, e.clicked, [](AdManager& m, auto&&...) { m.RewardedAdClickedEvent(); });
    // Reward and closing are separate events: this one notes the reward, and "hidden" below
    // reports it to the game.
    Listen(Kind::Rewarded, e.rewardReceived,
           [](AdManager& m, auto&&...) { m.RewardedAdRewardedEvent(); });
    Listen(Kind::Rewarded, e.hidden, [](AdManager& m, auto&&...) { m.RewardedAdClosedEvent(); });
}

void AdManager::Unsubscribe() {
    // The SDK lives as long as the runtime, and the runtime removes its scenes first.
    if (engine::Runtime::HasCurrent() && engine::Runtime::Current().FindModule<Sdk>())
        for (auto& undo : _unsubscribers) undo();
    // Dropped even when the SDK has gone, since the undo steps would then refer to events that no
    // longer exist. It also makes a second call do nothing.
    _unsubscribers.clear();
}

// ---- Banner and rectangle -------------------------------------------------------------------

// Before Setup no unit exists, so there is nothing to show or hide.
void AdManager::ShowBanner() {
    if (BannerId().empty() || !_mAlreadySetup) return;
    // Development builds turn a show into a hide, so the paths that bring the banner back, such as
    // HideRectangle, leave it hidden as well.
    if (IsDebugBuild()) {
        HideBanner();
        return;
    }
    TheSdk().ShowBanner(BannerId());
}

void AdManager::HideBanner() {
    if (BannerId().empty() || !_mAlreadySetup) return;
    TheSdk().HideBanner(BannerId());
}

void AdManager::ShowRectangle() {
    // Without a rectangle unit this returns before HideBanner, so the banner stays in place.
    if (RectangleId().empty() || !_mAlreadySetup) return;
    if (IsDebugBuild()) {
        // Goes on through HideRectangle, ShowBanner and HideBanner, where the chain ends with both
        // units hidden.
        HideRectangle();
        return;
    }
    TheSdk().ShowMRec(RectangleId());
    HideBanner();
}

void AdManager::HideRectangle() {
    if (RectangleId().empty() || !_mAlreadySetup) return;
    TheSdk().HideMRec(RectangleId());
    ShowBanner();
}

// ---- Interstitial ---------------------------------------------------------------------------

bool AdManager::CanShowInterstitial() {
    // The start count applies until the first interstitial has been shown, the interval count from
    // then on.
    int threshold =
        _mIsEvenOnceShowInterstitial ? _mIntervalInterstitialCount : _mStartInterstitialCount;
    // The call itself counts before the test: with a threshold of 3, the first two calls answer
    // false and the third may answer true. Thresholds of 0 and 1 both allow the first call. The
    // count stops at INT_MAX, as a signed overflow would be undefined.
    if (_mCallShowInterstitialCount < INT_MAX) ++_mCallShowInterstitialCount;
    if (_mCallShowInterstitialCount < threshold || InterstitialId().empty()) return false;
    // If no ad is ready the count is kept, so the next occasion passes the threshold again and
    // needs just a loaded ad.
    return TheSdk().IsInterstitialReady(InterstitialId());
}

void AdManager::ShowInterstitial() {
    const std::string& id = InterstitialId();
    // The pacing count is not checked here; that is the caller's part, through
    // CanShowInterstitial. Readiness is asked again because this method can be called without it.
    if (!IsDebugBuild() && !id.empty() && TheSdk().IsInterstitialReady(id)) {
        _mIsEvenOnceShowInterstitial = true;
        // The new interval starts with the show request, so a show that then fails has used up its
        // turn too.
        _mCallShowInterstitialCount = 0;
        TheSdk().ShowInterstitial(id);
        return;
    }
    TraceOutcome("interstitial", id, "resolved-not-shown");
    // The callback runs before this method returns, so a caller that waits for it to continue the
    // game is not left hanging when there is no ad.
    Resolve(delegateDidCloseInterstitial, true);
}

void AdManager::LoadInterstitial() {
    if (InterstitialId().empty()) return;
    TheSdk().LoadInterstitial(InterstitialId());
}

// ---- Rewarded -------------------------------------------------------------------------------

bool AdManager::CanShowRewarded() {
    // Needs neither a unit id nor a loaded ad, matching ShowRewarded, which grants the reward
    // directly in such builds.
    if (IsDebugBuild()) return true;
    if (RewardedId().empty()) return false;
    return TheSdk().IsRewardedAdReady(RewardedId());
}

void AdManager::ShowRewarded() {
    if (IsDebugBuild()) {
        TraceOutcome("rewarded", RewardedId(), "resolved-reward");
        Resolve(delegateOnReward, true);
        return;
    }
    if (!CanShowRewarded()) {
        TraceOutcome("rewarded", RewardedId(), "dropped");
        // Unlike an interstitial, a rewarded ad that is not ready calls nobody, so callers ask
        // CanShowRewarded first. Emptying the list keeps these handlers from being paid by a later
        // show.
        delegateOnReward.Clear();
        return;
    }
    // The answer comes later, from the closed or show-failed event.
    TheSdk().ShowRewardedAd(RewardedId());
}

bool AdManager::IsShowingFullscreenAd() const {
    return TheSdk().isFullscreenShowing();
}

void AdManager::LoadRewarded() {
    if (RewardedId().empty()) return;
    TheSdk().LoadRewardedAd(RewardedId());
}

// ---- Shared ---------------------------------------------------------------------------------

void AdManager::Resolve(DelegateWithVoid& pending, bool flg) {
    DelegateWithVoid handlers = std::move(pending);
    // Leaves the list empty whatever state the move left it in, and must come before the handlers
    // run, or it would wipe what they add.
    pending.Clear();
    if (handlers) handlers(flg);
}

void AdManager::ScheduleRetry(int& attempt, Kind kind) {
    // Counts up from 0 and stays at 30: 0 becomes 1, 29 becomes 30, and 30 is cut to 29 and
    // becomes 30 again. Successive failures thus wait 2, 4, 8 seconds and so on, until a loaded
    // event resets the counter.
    attempt = std::min(attempt, kMaxRetryExponent - 1) + 1;
    float delay = RetryDelaySeconds(attempt);
    // Two kinds are scheduled here; any kind but Interstitial is treated as rewarded.
    bool interstitial = kind == Kind::Interstitial;
    engine::Trace::Write("ad", {{"kind", interstitial ? "interstitial" : "rewarded"},
                                {"unit", interstitial ? InterstitialId() : RewardedId()},
                                {"outcome", "retry-scheduled"},
                                {"attempt", attempt},
                                {"delay", delay}});
    // If the new load fails as well, its event comes back to ScheduleRetry, so the retries go on
    // until one succeeds.
    CallAfter(this, delay, [this, interstitial] {
        if (interstitial)
            LoadInterstitial();
        else
            LoadRewarded();
    });
}

// ---- Event handlers -------------------------------------------------------------------------

void AdManager::BannerAdLoadedEvent() {
    // The banner and rectangle handlers just log; they change no state and start no retry.
    Say("BannerAdLoadedEvent");
}
void AdManager::BannerAdLoadFailedEvent(const Sdk::ErrorInfo& error) {
    Say("BannerAdLoadFailedEvent ", error);
}
void AdManager::BannerAdClickedEvent() {
    Say("BannerAdClickedEvent");
}
void AdManager::BannerAdScreenPresentedEvent() {
    Say("BannerAdScreenPresentedEvent");
}
void AdManager::BannerAdScreenDismissedEvent() {
    Say("BannerAdScreenDismissedEvent");
}

void AdManager::RectangleAdLoadedEvent() {
    Say("RectangleAdLoadedEvent");
}
void AdManager::RectangleAdLoadFailedEvent(const Sdk::ErrorInfo& error) {
    Say("RectangleAdLoadFailedEvent ", error);
}
void AdManager::RectangleAdClickedEvent() {
    Say("RectangleAdClickedEvent");
}
void AdManager::RectangleAdScreenPresentedEvent() {
    Say("RectangleAdScreenPresentedEvent");
}
void AdManager::RectangleAdScreenDismissedEvent() {
    Say("RectangleAdScreenDismissedEvent");
}

void AdManager::InterstitialAdReadyEvent() {
    Say("InterstitialAdReadyEvent ");
    // Ends the run of failures: the next failed load waits 2 s again.
    _mRetryInterstitialAttempt = 0;
}

void AdManager::InterstitialAdLoadFailedEvent(const Sdk::ErrorInfo& error) {
    Say("InterstitialAdLoadFailedEvent ", error);
    ScheduleRetry(_mRetryInterstitialAttempt, Kind::Interstitial);
}

void AdManager::InterstitialAdShowSucceededEvent() {
    Say("InterstitialAdShowSucceededEvent ");
}

void AdManager::InterstitialAdShowFailedEvent(const Sdk::ErrorInfo& error) {
    Say("InterstitialAdShowFailedEvent ", error);
    TraceOutcome("interstitial", InterstitialId(), "resolved-not-shown");
    // True stands for "not shown", the same answer ShowInterstitial gives when it has no ad.
    Resolve(delegateDidCloseInterstitial, true);
    // Loads at once, without back-off; should this load fail, the retry schedule takes over.
    LoadInterstitial();
}

void AdManager::InterstitialAdClickedEvent() {
    Say("InterstitialAdClickedEvent ");
}

void AdManager::InterstitialAdClosedEvent() {
    Say("InterstitialAdClosedEvent ");
    TraceOutcome("interstitial", InterstitialId(), "resolved-shown");
    Resolve(delegateDidCloseInterstitial, false);
    // Set again after the handlers have run, so occasions counted while the ad was up, or by a
    // handler, do not shorten the next interval.
    _mIsEvenOnceShowInterstitial = true;
    _mCallShowInterstitialCount = 0;
    LoadInterstitial();
}

void AdManager::RewardedAdLoadedEvent() {
    Say("RewardedAdLoadedEvent");
    _mRetryRewardedAttempt = 0;
}

void AdManager::RewardedAdLoadFailedEvent(const Sdk::ErrorInfo& error) {
    Say("RewardedVideoAdLoadFailedEvent ", error);
    ScheduleRetry(_mRetryRewardedAttempt, Kind::Rewarded);
}

void AdManager::RewardedAdShowFailedEvent(const Sdk::ErrorInfo& error) {
    Say("RewardedAdShowFailedEvent ", error);
    TraceOutcome("rewarded", RewardedId(), "resolved-no-reward");
    // A show that failed earns nothing, but the callback is still answered.
    Resolve(delegateOnReward, false);
    LoadRewarded();
}

void AdManager::RewardedAdOpenedEvent() {
    Say("RewardedAdOpenedEvent");
}
void AdManager::RewardedAdClickedEvent() {
    Say("RewardedAdClickedEvent");
}

void AdManager::RewardedAdRewardedEvent() {
    Say("RewardedAdRewardedEvent");
    // Only noted here; the game hears of it in RewardedAdClosedEvent, when the ad no longer covers
    // the screen.
    _mIsRewarded = true;
}

void AdManager::RewardedAdClosedEvent() {
    Say("RewardedAdClosedEvent");
    // Read once, so the trace and the callback report the same result whatever the handlers do.
    bool rewarded = _mIsRewarded;
    TraceOutcome("rewarded", RewardedId(), rewarded ? "resolved-reward" : "resolved-no-reward");
    Resolve(delegateOnReward, rewarded);
    // Reset for the next ad, which would otherwise pay out even if closed early.
    _mIsRewarded = false;
    LoadRewarded();
}

}  // namespace ZoLib
