/*
 * Simulates an ad network inside the process, with timers and a configurable behaviour instead of
 * real requests. Load and show calls change the record of an ad unit, and OnFrameBegin then
 * advances initialisation, loads and the ad on screen and raises the resulting events. Display
 * results and the collapse of a clicked view wait in a queue until the next frame, or until the
 * shown ad closes. At most one fullscreen ad is up at a time, and the game is paused from its
 * display until EndShow. Previews go through the same load and show steps as ordinary units.
 */
#include "platform/admediation/AdMediationSdk.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "platform/admediation/AdOverlay.h"
#include "platform/system/ModalPause.h"

namespace vorro_platform {
namespace {

// The enum value is used directly as an index into the per-kind counters, so a new kind needs room
// in those arrays.
int Index(AdMediationSdk::AdKind kind) {
    return static_cast<int>(kind);
}

// Splits the kinds into two sets of rules: fullscreen ads use the counted load failures and are
// used up by a show, while banners and rectangles have their own delay and failure switch and stay
// up until hidden.
bool IsFullscreen(AdMediationSdk::AdKind kind) {
    return kind == AdMediationSdk::AdKind::Interstitial || kind == AdMediationSdk::AdKind::Rewarded;
}

}  // namespace

const char* AdMediationSdk::ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Unspecified:
            return "Unspecified";
        case ErrorCode::NoFill:
            return "NoFill";
        case ErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case ErrorCode::NetworkError:
            return "NetworkError";
        case ErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case ErrorCode::NoNetwork:
            return "NoNetwork";
        case ErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case ErrorCode::SdkNotInitialized:
            return "SdkNotInitialized";
        case ErrorCode::InvalidAdUnitId:
            return "InvalidAdUnitId";
        case ErrorCode::AdDisplayFailed:
            return "AdDisplayFailed";
    }
    return "Unspecified";
}

const char* AdMediationSdk::KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Rectangle:
            return "rectangle";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
    }
    return "banner";
}

// Starts from the default behaviour and changes just the fields a mode is about, so "normal" is
// the defaults untouched. An unknown mode gives nullopt, which a caller can tell apart from
// "normal".
std::optional<AdMediationSdk::Behaviour> AdMediationSdk::BehaviourForMode(std::string_view mode) {
    Behaviour b;
    if (mode == "ready") {
        b.loadDelaySeconds = 0.0f;
        b.bannerLoadDelaySeconds = 0.0f;
    } else if (mode == "slow") {
        b.loadDelaySeconds = 10.0f;
        b.bannerLoadDelaySeconds = 3.0f;
    } else if (mode == "fail") {
        // FinishLoad counts down positive values only, so -1 makes fullscreen loads fail for as
        // long as this behaviour is set. Banners and rectangles do not use the count and need
        // failViews.
        b.failLoads = -1;
        b.failViews = true;
    } else if (mode.starts_with("fail-")) {
        auto digits = mode.substr(5);
        int n = -1;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The whole rest must be a number from 0 to 1000: "fail-3" fails three loads, while
        // "fail-", "fail-2x" and "fail-1001" are refused.
        if (ec != std::errc() || end != digits.data() + digits.size() || n < 0 || n > 1000)
            return std::nullopt;
        b.failLoads = n;
    } else if (mode == "display-fail") {
        b.failDisplay = true;
    } else if (mode == "no-reward") {
        b.grantReward = false;
    } else if (mode == "quick") {
        b.loadDelaySeconds = 0.1f;
        b.interstitialSeconds = 1.0f;
        b.rewardedSeconds = 2.0f;
    } else if (mode != "normal") {
        return std::nullopt;
    }
    return b;
}

const char* AdMediationSdk::ModeList() {
    // Has to be kept in step with the branches of BehaviourForMode by hand.
    return "normal, ready, slow, fail, fail-N, display-fail, no-reward, quick";
}

AdMediationSdk::AdMediationSdk() = default;
AdMediationSdk::~AdMediationSdk() = default;

AdMediationSdk& AdMediationSdk::Current() {
    return engine::Runtime::Current().Module<AdMediationSdk>();
}

// Every request, load, show and outcome goes to the trace file, and to the log when verbose.
void AdMediationSdk::Note(const std::string& kind, const std::string& unit, const char* outcome,
                          const char* error) const {
    if (error)
        engine::Trace::Write(
            "ad", {{"kind", kind}, {"unit", unit}, {"outcome", outcome}, {"error", error}});
    else
        engine::Trace::Write("ad", {{"kind", kind}, {"unit", unit}, {"outcome", outcome}});
    if (verboseLogging_)
        engine::Log::Info("AdMediationSdk: " + kind + " " + unit + " " + outcome +
                          (error ? std::string(" ") + error : ""));
}

// ---- Initialisation -----------------------------------------------------------------------

void AdMediationSdk::SetSdkKey(std::string sdkKey) {
    sdkKey_ = std::move(sdkKey);
}

// Only starts the timer; OnFrameBegin completes it, so even a delay of 0 is not finished when this
// returns. Calls made while it is starting or done change nothing, and an empty key brings a
// warning but does not stop it.
void AdMediationSdk::InitializeSdk() {
    if (initialized_ || initializing_) return;
    if (sdkKey_.empty()) engine::Log::Warning("AdMediationSdk: initialising without an SDK key");
    initializing_ = true;
    initLeft_ = std::max(0.0f, initDelaySeconds_);
    ++initializationCount_;
}

void AdMediationSdk::ShowMediationDebugger() {
    std::string text =
        "AdMediationSdk: debugger: initialised=" + std::string(initialized_ ? "yes" : "no") +
        " consent=" + (hasUserConsent_ ? "yes" : "no") +
        " doNotSell=" + (doNotSell_ ? "yes" : "no");
    // Walks the creation order for a steady listing; at() finds every id because UnitFor adds to
    // both containers together.
    for (const auto& id : unitOrder_) {
        const Unit& u = units_.at(id);
        text += std::string(" | ") + KindName(u.kind) + " " + u.id +
                (u.loaded    ? " ready"
                 : u.loading ? " loading"
                             : "") +
                (u.showing ? " showing" : "");
    }
    engine::Log::Info(text);
}

void AdMediationSdk::set_behaviour(const Behaviour& behaviour) {
    behaviour_ = behaviour;
    // Refills the count for each kind separately, so with a value of 2 interstitials and rewarded
    // ads fail two loads each.
    for (int& left : failuresLeft_) left = behaviour.failLoads;
}

// ---- Units --------------------------------------------------------------------------------

AdMediationSdk::Unit& AdMediationSdk::UnitFor(const std::string& adUnitId, AdKind kind) {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) {
        Unit unit;
        unit.kind = kind;
        unit.id = adUnitId;
        it = units_.emplace(adUnitId, std::move(unit)).first;
        unitOrder_.push_back(adUnitId);
    } else if (it->second.kind != kind) {
        engine::Log::Warning(std::string("AdMediationSdk: ad unit ") + adUnitId + " is a " +
                             KindName(it->second.kind) + " unit, used as a " + KindName(kind));
        // The latest use wins: the unit keeps its id and state and changes kind, instead of a
        // second unit being made under the same id.
        it->second.kind = kind;
    }
    return it->second;
}

const AdMediationSdk::Unit* AdMediationSdk::FindUnit(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? nullptr : &it->second;
}

AdMediationSdk::AdInfo AdMediationSdk::InfoFor(const Unit& unit) const {
    AdInfo info;
    info.adUnitId = unit.id;
    info.kind = unit.kind;
    return info;
}

bool AdMediationSdk::isViewCreated(const std::string& adUnitId) const {
    const Unit* u = FindUnit(adUnitId);
    return u && u->created;
}

bool AdMediationSdk::isViewShowing(const std::string& adUnitId) const {
    const Unit* u = FindUnit(adUnitId);
    return u && u->created && u->showing;
}

engine::Color AdMediationSdk::viewBackground(const std::string& adUnitId) const {
    const Unit* u = FindUnit(adUnitId);
    return u ? u->background : engine::Color::clear();
}

// A repeated call keeps the existing unit but still counts a creation and asks for a load, which
// RequestLoad drops if one is pending.
void AdMediationSdk::CreateBanner(const std::string& adUnitId) {
    if (adUnitId.empty()) return;
    Unit& u = UnitFor(adUnitId, AdKind::Banner);
    ++viewCreations_;
    u.created = true;
    RequestLoad(adUnitId, AdKind::Banner);
}

void AdMediationSdk::CreateMRec(const std::string& adUnitId) {
    if (adUnitId.empty()) return;
    Unit& u = UnitFor(adUnitId, AdKind::Rectangle);
    ++viewCreations_;
    u.created = true;
    RequestLoad(adUnitId, AdKind::Rectangle);
}

void AdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    auto it = units_.find(adUnitId);
    if (it == units_.end() || !it->second.created) {
        engine::Log::Warning("AdMediationSdk: no banner " + adUnitId + " to colour");
        return;
    }
    it->second.background = color;
    // A hidden view only stores the colour; SetViewShowing passes it to the overlay when the view
    // is shown.
    if (it->second.showing && overlay_) overlay_->SetView(adUnitId, it->second.kind, true, color);
}

void AdMediationSdk::SetViewShowing(const std::string& adUnitId, AdKind kind, bool showing) {
    auto it = units_.find(adUnitId);
    if (it == units_.end() || !it->second.created) {
        engine::Log::Warning(std::string("AdMediationSdk: no ") + KindName(kind) + " " + adUnitId +
                             " was created");
        return;
    }
    Unit& u = it->second;
    // Showing a view that is already up, or hiding a hidden one, leaves no second entry in the
    // trace.
    if (u.showing == showing) return;
    u.showing = showing;
    Note(KindName(kind), adUnitId, showing ? "shown" : "hidden");
    if (drawOverlays_) {
        if (!overlay_) overlay_ = std::make_unique<AdOverlay>(*this);
        overlay_->SetView(adUnitId, kind, showing, u.background);
        // FinishLoad reports only to an overlay that already exists, so one created just above has
        // to be told here about a load that ended earlier.
        overlay_->SetViewLoaded(adUnitId, u.loaded);
    }
}

void AdMediationSdk::ShowBanner(const std::string& adUnitId) {
    SetViewShowing(adUnitId, AdKind::Banner, true);
}
void AdMediationSdk::HideBanner(const std::string& adUnitId) {
    SetViewShowing(adUnitId, AdKind::Banner, false);
}
void AdMediationSdk::ShowMRec(const std::string& adUnitId) {
    SetViewShowing(adUnitId, AdKind::Rectangle, true);
}
void AdMediationSdk::HideMRec(const std::string& adUnitId) {
    SetViewShowing(adUnitId, AdKind::Rectangle, false);
}

void AdMediationSdk::ClickView(const std::string& adUnitId) {
    const Unit* u = FindUnit(adUnitId);
    if (!u || !u->showing) return;
    // Copied before any handler runs, so the later events do not depend on what a handler does to
    // the unit.
    AdInfo info = InfoFor(*u);
    AdKind kind = u->kind;
    Note(KindName(kind), adUnitId, "clicked");
    Events(kind).clicked(adUnitId, info);
    // The tap opens the advertiser's page over the app (expanded); the test network's page
    // closes again at once (collapsed, on the next frame).
    Note(KindName(kind), adUnitId, "expanded");
    Events(kind).expanded(adUnitId, info);
    // Everything is captured by value because this runs on a later flush, when the caller's string
    // may be gone.
    queued_.push_back([this, kind, adUnitId, info] {
        Note(KindName(kind), adUnitId, "collapsed");
        Events(kind).collapsed(adUnitId, info);
    });
}

// ---- Loading ------------------------------------------------------------------------------

void AdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    RequestLoad(adUnitId, AdKind::Interstitial);
}
void AdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    RequestLoad(adUnitId, AdKind::Rewarded);
}

// Only marks the unit as loading and sets its timer; the answer comes from OnFrameBegin through
// FinishLoad. The request is counted and traced even when a pending load makes it a repeat.
void AdMediationSdk::RequestLoad(const std::string& adUnitId, AdKind kind) {
    if (adUnitId.empty()) return;
    Unit& u = UnitFor(adUnitId, kind);
    ++loadRequests_[Index(kind)];
    Note(KindName(kind), adUnitId, "requested");
    if (u.loading) return;  // one load at a time per unit; the pending one answers
    if (IsFullscreen(kind) && u.loaded) {
        // Already holding an ad: it answers at once, as a fresh load would.
        u.loading = true;
        // The answer comes in the next pass over the loads. The ad stays marked as loaded, so
        // FinishLoad skips the failure count, but it is not ready to show until that answer is
        // out.
        u.loadLeft = 0;
        return;
    }
    // A view asked to load again counts as unloaded until the new load ends, and stays so if that
    // fails.
    u.loaded = false;
    u.loading = true;
    u.loadLeft = std::max(
        0.0f, IsFullscreen(kind) ? behaviour_.loadDelaySeconds : behaviour_.bannerLoadDelaySeconds);
}

// Decides the outcome when the timer has run out, not when the load was asked for: a load
// requested before initialisation succeeds if the SDK is ready by then, and otherwise fails with
// SdkNotInitialized.
void AdMediationSdk::FinishLoad(Unit& unit) {
    // Cleared before the events go out, so a handler can ask for the next load at once without it
    // being dropped as a repeat.
    unit.loading = false;
    std::string id = unit.id;
    AdKind kind = unit.kind;
    bool fail = false;
    ErrorInfo error;
    if (!initialized_) {
        fail = true;
        error = {ErrorCode::SdkNotInitialized, "the SDK is not initialised"};
    } else if (IsFullscreen(kind) && !unit.loaded) {
        int& left = failuresLeft_[Index(kind)];
        // With a count of 2 the first two loads of this kind fail (2, then 1) and the third finds
        // 0 and succeeds. A negative count is left as it is and goes on failing.
        if (left != 0) {
            fail = true;
            error = {behaviour_.loadError, "test network: no ad this time"};
            if (left > 0) --left;
        }
    } else if (!IsFullscreen(kind) && behaviour_.failViews) {
        fail = true;
        error = {behaviour_.loadError, "test network: no banner this time"};
    }
    if (!IsFullscreen(kind) && overlay_) overlay_->SetViewLoaded(id, !fail);
    if (fail) {
        unit.loaded = false;
        Note(KindName(kind), id, "load-failed", ErrorCodeName(error.code));
        Events(kind).loadFailed(id, error);
        return;
    }
    // Set before the event, so a handler of loaded finds the ad ready and may show it straight
    // away.
    unit.loaded = true;
    AdInfo info = InfoFor(unit);
    Note(KindName(kind), id, "loaded");
    Events(kind).loaded(id, info);
}

bool AdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    const Unit* u = FindUnit(adUnitId);
    // False for a unit of another kind, and also while a repeated request for a held ad is waiting
    // for its answer.
    return u && u->kind == AdKind::Interstitial && u->loaded && !u->loading;
}

bool AdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    const Unit* u = FindUnit(adUnitId);
    return u && u->kind == AdKind::Rewarded && u->loaded && !u->loading;
}

// ---- Showing ------------------------------------------------------------------------------

void AdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    ShowFullscreen(adUnitId, AdKind::Interstitial);
}
void AdMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    ShowFullscreen(adUnitId, AdKind::Rewarded);
}

// Tests the reasons to refuse in order and reports either result through the queue, so the caller
// gets no display event from inside its own call. An unknown id gets a unit here and is refused as
// not ready.
void AdMediationSdk::ShowFullscreen(const std::string& adUnitId, AdKind kind) {
    if (adUnitId.empty()) return;
    Unit& u = UnitFor(adUnitId, kind);
    AdInfo info = InfoFor(u);
    ErrorInfo error;
    if (showing_) {
        error = {ErrorCode::FullscreenAdAlreadyShowing, "another ad is on screen"};
    } else if (!u.loaded || u.loading) {
        error = {ErrorCode::FullscreenAdNotReady, "no ad loaded"};
    } else if (behaviour_.failDisplay) {
        error = {ErrorCode::AdDisplayFailed, "test network: the ad could not be shown"};
        // A failed display uses the ad up, so a new load is needed; a refusal because another ad
        // is up leaves the loaded one in place.
        u.loaded = false;
    }
    // Unspecified here means that none of the checks above refused the ad.
    if (error.code != ErrorCode::Unspecified) {
        Note(KindName(kind), adUnitId, "display-failed", ErrorCodeName(error.code));
        queued_.push_back([this, kind, adUnitId, error, info] {
            Events(kind).displayFailed(adUnitId, error, info);
        });
        return;
    }
    u.loaded = false;  // an ad is shown once
    ++shows_[Index(kind)];
    showing_ = Showing{kind, adUnitId,
                       std::max(0.0f, kind == AdKind::Interstitial ? behaviour_.interstitialSeconds
                                                                   : behaviour_.rewardedSeconds),
                       false};
    // Matched by the release in EndShow, which also clears the record of the ad on screen.
    PauseGame(true);
    if (drawOverlays_) {
        if (!overlay_) overlay_ = std::make_unique<AdOverlay>(*this);
        overlay_->ShowCard(kind, adUnitId);
        overlay_->UpdateCard(showing_->secondsLeft, false);
    }
    Note(KindName(kind), adUnitId, "displayed");
    queued_.push_back([this, kind, adUnitId, info] { Events(kind).displayed(adUnitId, info); });
}

std::optional<AdMediationSdk::AdKind> AdMediationSdk::showingKind() const {
    if (!showing_) return std::nullopt;
    return showing_->kind;
}

float AdMediationSdk::showingSecondsLeft() const {
    return showing_ ? showing_->secondsLeft : 0.0f;
}

// An interstitial can be closed only once its countdown has reached 0. A rewarded ad can be closed
// at any time, but before its countdown ends that means without the reward.
bool AdMediationSdk::CloseShownAd() {
    if (!showing_) return false;
    if (showing_->kind == AdKind::Interstitial && showing_->secondsLeft > 0) return false;
    EndShow();
    return true;
}

void AdMediationSdk::ClickShownAd() {
    if (!showing_) return;
    const Unit* u = FindUnit(showing_->unitId);
    if (!u) return;
    AdInfo info = InfoFor(*u);
    Note(KindName(showing_->kind), showing_->unitId, "clicked");
    Events(showing_->kind).clicked(showing_->unitId, info);
}

void AdMediationSdk::FlushQueued() {
    // The queue is emptied before any event is raised, so events queued by a handler go into a
    // fresh list for a later flush instead of growing the one being walked.
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto& raise : queued) raise();
}

void AdMediationSdk::EndShow() {
    // A card closed in the frame it opened still reports its display first.
    FlushQueued();
    // Checked again because a handler run by the flush may itself have closed the ad.
    if (!showing_) return;
    // Copied and cleared, and the pause released, before hidden is raised: a handler may then show
    // the next ad from inside it without being refused, and that ad's pause is not undone here.
    Showing shown = *showing_;
    showing_.reset();
    if (overlay_) overlay_->HideCard();
    PauseGame(false);
    AdInfo info;
    info.adUnitId = shown.unitId;
    info.kind = shown.kind;
    Note(KindName(shown.kind), shown.unitId, shown.rewardGranted ? "closed-rewarded" : "closed");
    Events(shown.kind).hidden(shown.unitId, info);
}

// A fullscreen ad takes the device over: the game's clock and its sound stop until it closes.
void AdMediationSdk::PauseGame(bool pause) {
    if (pause)
        ModalPause::Current().Hold(this);
    else
        ModalPause::Current().Release(this);
}

// ---- Previews -------------------------------------------------------------------------------

std::string AdMediationSdk::PreviewUnitId(AdKind kind) {
    return std::string("preview-") + KindName(kind);
}

std::optional<AdMediationSdk::AdKind> AdMediationSdk::KindFromName(std::string_view name) {
    // Compares with the names from KindName, so the two cannot drift apart; the match is exact,
    // and case matters.
    for (AdKind kind : {AdKind::Banner, AdKind::Rectangle, AdKind::Interstitial, AdKind::Rewarded})
        if (name == KindName(kind)) return kind;
    return std::nullopt;
}

void AdMediationSdk::QueuePreviews(const std::vector<AdKind>& kinds) {
    previews_.insert(previews_.end(), kinds.begin(), kinds.end());
}

// Runs once a frame and takes at most one step for the preview at the front: start the SDK, show a
// view, ask for a load or show a loaded ad.
void AdMediationSdk::RunPreviews() {
    if (previews_.empty()) return;
    if (!initialized_) {
        if (!initializing_) InitializeSdk();
        return;
    }
    AdKind kind = previews_.front();
    std::string id = PreviewUnitId(kind);
    if (!IsFullscreen(kind)) {
        // The banner and the rectangle share the bottom: a new one replaces the other.
        for (AdKind other : {AdKind::Banner, AdKind::Rectangle})
            if (other != kind && isViewShowing(PreviewUnitId(other)))
                SetViewShowing(PreviewUnitId(other), other, false);
        if (!isViewCreated(id)) {
            if (kind == AdKind::Banner)
                CreateBanner(id);
            else
                CreateMRec(id);
        }
        // A view does not wait for its load and leaves the queue at once. With a banner and a
        // rectangle queued, the rectangle replaces the banner on the next frame.
        SetViewShowing(id, kind, true);
        previews_.erase(previews_.begin());
        return;
    }
    if (showing_) return;  // wait for the card on screen to close
    const Unit* u = FindUnit(id);
    // The first request is made even if the unit still holds an ad. Later the last condition
    // applies: neither loaded nor loading means the load failed, so it is asked for again. With
    // two failures set, the third request brings the ad.
    if (!previewStarted_ || !u || (!u->loaded && !u->loading)) {
        previewStarted_ = true;
        RequestLoad(id, kind);
        return;
    }
    if (u->loaded && !u->loading) {
        // Reset and taken off the queue before the show, so the next preview starts with its own
        // request, and a display that fails is not tried again.
        previewStarted_ = false;
        previews_.erase(previews_.begin());
        ShowFullscreen(id, kind);
    }
}

// ---- Frame --------------------------------------------------------------------------------

void AdMediationSdk::OnFrameBegin() {
    // Unscaled time, because a fullscreen ad stops the game's clock and its own countdown would
    // stand still on scaled time.
    float dt = engine::Time::unscaledDeltaTime();

    // Comes before the countdown below, so displayed reaches its handlers before the reward, even
    // for an ad of 0 seconds.
    FlushQueued();

    if (initializing_ && !initNeverCompletes_) {
        // Runs ahead of the loads, so a load due in the same frame already finds the SDK
        // initialised. With initNeverCompletes_ set, initialisation stays pending and loads end as
        // SdkNotInitialized.
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            initializing_ = false;
            initialized_ = true;
            Note("sdk", "", "initialized");
            sdkInitialized_();
        }
    }

    // Loads end in creation order; a handler may start new loads, which wait for a later frame.
    std::vector<std::string> due;
    // The ids are gathered before any event is raised, because a handler may create units and so
    // extend the list being walked. Each one is looked up again below for the same reason.
    for (const auto& id : unitOrder_) {
        Unit& u = units_.at(id);
        if (!u.loading) continue;
        u.loadLeft -= dt;
        if (u.loadLeft <= 0) due.push_back(id);
    }
    for (const auto& id : due) {
        auto it = units_.find(id);
        if (it != units_.end() && it->second.loading) FinishLoad(it->second);
    }

    if (showing_) {
        showing_->secondsLeft = std::max(0.0f, showing_->secondsLeft - dt);
        if (showing_->kind == AdKind::Rewarded && showing_->secondsLeft <= 0 &&
            behaviour_.grantReward && !showing_->rewardGranted) {
            // Set before the event, so one show gives at most one reward however long the ad then
            // stays open.
            showing_->rewardGranted = true;
            Reward reward;
            AdInfo info;
            info.adUnitId = showing_->unitId;
            info.kind = AdKind::Rewarded;
            // Copied because a handler may close the ad, which clears the record this id is read
            // from.
            std::string id = showing_->unitId;
            Note("rewarded", id, "reward");
            Events(AdKind::Rewarded).rewardReceived(id, reward, info);
        }
        // The ad may be gone by now if the reward handler closed it.
        if (showing_ && overlay_)
            overlay_->UpdateCard(showing_->secondsLeft, showing_->rewardGranted);
    }
    // Follows the loads, so a preview whose load ended in this frame is shown in the same frame;
    // the layout after it then includes an overlay that the preview has just created.
    RunPreviews();
    if (overlay_) overlay_->Layout();
}

}  // namespace vorro_platform
