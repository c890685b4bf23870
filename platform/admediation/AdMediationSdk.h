#pragma once
// Stand-in for an ad mediation service SDK: initialisation with an SDK key, the consent flags,
// and four kinds of ad unit keyed by id (banner, medium rectangle, interstitial, rewarded).
// Fullscreen ads load after a short delay, report ready and, when shown, appear as test cards
// drawn over the game with the engine's UI (AdOverlay); banner and rectangle are drawn at the
// bottom centre. Every event is raised on the main thread from the frame loop. How loads and
// shows behave (delays, failures, rewards) is settable, by tests or by the --ads option.
// One per runtime: AdMediationSdk::Current().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace vorro_platform {

class AdOverlay;

class AdMediationSdk : public engine::EngineModule {
public:
    enum class AdKind { Banner, Rectangle, Interstitial, Rewarded };

    // Failure reasons reported with load and display failures; ErrorCodeName gives the name
    // the ad events log.
    enum class ErrorCode {
        Unspecified,
        NoFill,
        AdLoadFailed,
        NetworkError,
        NetworkTimeout,
        NoNetwork,
        FullscreenAdAlreadyShowing,
        FullscreenAdNotReady,
        SdkNotInitialized,
        InvalidAdUnitId,
        AdDisplayFailed,
    };
    static const char* ErrorCodeName(ErrorCode code);
    static const char* KindName(AdKind kind);

    struct AdInfo {
        std::string adUnitId;
        AdKind kind = AdKind::Banner;
        std::string networkName = "Vorro Test Network";
        std::string placement;
    };
    struct ErrorInfo {
        ErrorCode code = ErrorCode::Unspecified;
        std::string message;
    };
    struct Reward {
        std::string label = "coins";
        int amount = 1;
    };

    // The events of one kind of ad unit. Banner and rectangle raise loaded, loadFailed, clicked,
    // expanded and collapsed; interstitials add displayed, displayFailed and hidden; rewarded
    // ads also raise rewardReceived (before hidden, once the card's countdown has run out).
    struct AdEvents {
        engine::Event<const std::string&, const AdInfo&> loaded;
        engine::Event<const std::string&, const ErrorInfo&> loadFailed;
        engine::Event<const std::string&, const AdInfo&> displayed;
        engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
        engine::Event<const std::string&, const AdInfo&> hidden;
        engine::Event<const std::string&, const AdInfo&> clicked;
        engine::Event<const std::string&, const Reward&, const AdInfo&> rewardReceived;
        engine::Event<const std::string&, const AdInfo&> expanded;
        engine::Event<const std::string&, const AdInfo&> collapsed;
    };

    // How loads and shows of fullscreen ads (interstitial and rewarded) behave.
    struct Behaviour {
        float loadDelaySeconds = 0.5f;  // real seconds from a load request to its outcome
        int failLoads = 0;              // loads that fail before one succeeds; -1: every load fails
        ErrorCode loadError = ErrorCode::NoFill;
        bool failDisplay = false;  // every show fails with AdDisplayFailed
        bool grantReward = true;   // rewarded cards grant their reward when the countdown ends
        float interstitialSeconds = 5.0f;  // countdown before an interstitial card may close
        float rewardedSeconds = 15.0f;     // countdown before a rewarded card grants its reward
        float bannerLoadDelaySeconds = 0.2f;
        bool failViews = false;  // banner and rectangle loads fail too (the view stays empty)
    };

    // Named behaviours for the --ads option: "ready", "slow", "fail", "fail-3" (any "fail-N"),
    // "display-fail", "no-reward", "quick" (short countdowns, for scripted runs).
    static std::optional<Behaviour> BehaviourForMode(std::string_view mode);
    static const char* ModeList();

    AdMediationSdk();
    ~AdMediationSdk() override;

    static AdMediationSdk& Current();

    // ---- Initialisation and consent ---------------------------------------------------------
    void SetSdkKey(std::string sdkKey);
    const std::string& sdkKey() const { return sdkKey_; }
    // Starts the initialisation; SdkInitialized is raised on the main thread after the init
    // delay (real seconds). A call while initialising or initialised starts nothing new.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    bool isInitializing() const { return initializing_; }
    engine::Event<>& SdkInitialized() { return sdkInitialized_; }
    void set_initDelaySeconds(float seconds) { initDelaySeconds_ = seconds; }
    float initDelaySeconds() const { return initDelaySeconds_; }
    // While set, a started initialisation never completes (a device without the service).
    void set_initNeverCompletes(bool never) { initNeverCompletes_ = never; }
    bool initNeverCompletes() const { return initNeverCompletes_; }
    // Number of initialisations started in this runtime.
    int initializationCount() const { return initializationCount_; }

    void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
    bool hasUserConsent() const { return hasUserConsent_; }
    void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
    bool doNotSell() const { return doNotSell_; }

    void SetVerboseLogging(bool verbose) { verboseLogging_ = verbose; }
    bool verboseLogging() const { return verboseLogging_; }
    // Logs a summary of the ad units and their states (the service's debugger screen).
    void ShowMediationDebugger();

    // ---- Behaviour --------------------------------------------------------------------------
    void set_behaviour(const Behaviour& behaviour);
    const Behaviour& behaviour() const { return behaviour_; }
    // Draws shown ads on screen (on by default); tests of the event flow may run without.
    void set_drawOverlays(bool draw) { drawOverlays_ = draw; }
    bool drawOverlays() const { return drawOverlays_; }

    // ---- Banner and medium rectangle (drawn at the bottom centre) ----------------------------
    void CreateBanner(const std::string& adUnitId);
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void CreateMRec(const std::string& adUnitId);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    bool isViewCreated(const std::string& adUnitId) const;
    bool isViewShowing(const std::string& adUnitId) const;
    // The colour drawn behind a banner's creative (white until set; clear for an unknown unit).
    engine::Color viewBackground(const std::string& adUnitId) const;
    // Creations of banner and rectangle views so far (a unit created twice counts twice).
    int viewCreations() const { return viewCreations_; }

    // ---- Interstitial and rewarded ------------------------------------------------------------
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId);

    AdEvents& Events(AdKind kind) { return events_[static_cast<int>(kind)]; }

    // ---- The ad on screen (what the player's taps on the cards do) ----------------------------
    bool isFullscreenShowing() const { return showing_.has_value(); }
    std::optional<AdKind> showingKind() const;
    // Real seconds left on the shown card's countdown (0 once it has run out).
    float showingSecondsLeft() const;
    // The player's close: allowed once the interstitial countdown has run out; a rewarded card
    // may be closed at any time (before its countdown ends it closes without a reward).
    bool CloseShownAd();
    // The player taps the ad body (the clicked event).
    void ClickShownAd();
    // Tap on a banner or rectangle view.
    void ClickView(const std::string& adUnitId);

    // Ad placement checks (the --ad-preview option): shows test ads of these kinds one after
    // another over whatever scene runs, on units of their own ("preview-banner"...). Starts the
    // initialisation itself when nothing else has by the first frame. A banner or rectangle
    // stays up; a fullscreen ad is followed by the next kind once it closes.
    void QueuePreviews(const std::vector<AdKind>& kinds);
    static std::string PreviewUnitId(AdKind kind);
    static std::optional<AdKind> KindFromName(std::string_view name);
    bool previewPending() const { return !previews_.empty(); }

    int loadRequests(AdKind kind) const { return loadRequests_[static_cast<int>(kind)]; }
    int shows(AdKind kind) const { return shows_[static_cast<int>(kind)]; }

    // The overlay that draws shown ads (null until an ad has been shown).
    AdOverlay* overlay() const { return overlay_.get(); }

    // After the UI's pointer pass, so a close tap and the frame's timers meet in one frame.
    void OnFrameBegin() override;
    int Order() const override { return 50; }

private:
    struct Unit {
        AdKind kind = AdKind::Banner;
        std::string id;
        bool created = false;
        bool showing = false;
        bool loaded = false;
        bool loading = false;
        float loadLeft = 0;  // real seconds until the pending load ends
        engine::Color background = engine::Color::white();
    };
    struct Showing {
        AdKind kind;
        std::string unitId;
        float secondsLeft = 0;
        bool rewardGranted = false;
    };

    Unit& UnitFor(const std::string& adUnitId, AdKind kind);
    const Unit* FindUnit(const std::string& adUnitId) const;
    void RequestLoad(const std::string& adUnitId, AdKind kind);
    void FinishLoad(Unit& unit);
    void ShowFullscreen(const std::string& adUnitId, AdKind kind);
    void SetViewShowing(const std::string& adUnitId, AdKind kind, bool showing);
    void EndShow();
    void FlushQueued();
    void PauseGame(bool pause);
    void RunPreviews();
    AdInfo InfoFor(const Unit& unit) const;
    void Note(const std::string& kind, const std::string& unit, const char* outcome,
              const char* error = nullptr) const;

    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    float initLeft_ = 0;
    float initDelaySeconds_ = 0.3f;
    bool initNeverCompletes_ = false;
    int initializationCount_ = 0;
    engine::Event<> sdkInitialized_;
    bool hasUserConsent_ = false;
    bool doNotSell_ = false;
    bool verboseLogging_ = false;

    Behaviour behaviour_;
    int failuresLeft_[4] = {0, 0, 0, 0};
    bool drawOverlays_ = true;

    std::unordered_map<std::string, Unit> units_;
    std::vector<std::string> unitOrder_;  // creation order, so events fire in a fixed order
    std::optional<Showing> showing_;
    int viewCreations_ = 0;
    int loadRequests_[4] = {0, 0, 0, 0};
    int shows_[4] = {0, 0, 0, 0};
    AdEvents events_[4];
    std::unique_ptr<AdOverlay> overlay_;
    std::vector<AdKind> previews_;
    bool previewStarted_ = false;  // the head of previews_ has been requested
    // Events of a show call, raised at the next frame start rather than inside the call.
    std::vector<std::function<void()>> queued_;
};

}  // namespace vorro_platform
