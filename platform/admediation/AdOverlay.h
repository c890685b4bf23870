#pragma once
// Draws the ad mediation stand-in's ads over the game with the engine's UI: the banner strip and
// the rectangle box at the bottom centre, and full-screen test cards for interstitial and
// rewarded ads (countdown, close button, a tappable ad body). One canvas above every other,
// kept across scene loads; its graphics take pointer hits, so touches on an ad never reach the
// game below. Taps go back to the SDK (close, click).
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "platform/admediation/AdMediationSdk.h"

namespace engine {
class Entik;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace vorro_platform {

class AdOverlay {
public:
    static constexpr int kSortingOrder = 32000;
    // Canvas units of the 750-wide reference layout.
    static constexpr float kBannerHeight = 100.0f;
    static constexpr float kRectangleWidth = 600.0f;
    static constexpr float kRectangleHeight = 500.0f;

    explicit AdOverlay(AdMediationSdk& sdk);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void SetView(const std::string& adUnitId, AdMediationSdk::AdKind kind, bool showing,
                 engine::Color background);
    // A view shows its test creative only once its ad has loaded; until then, or after a
    // failed load, only its background.
    void SetViewLoaded(const std::string& adUnitId, bool loaded);
    void ShowCard(AdMediationSdk::AdKind kind, const std::string& adUnitId);
    void UpdateCard(float secondsLeft, bool rewardGranted);
    void HideCard();
    // Keeps the overlay clear of the screen's cut-outs.
    void Layout();

    // For tests: the overlay's root, and the screen rectangle of the card's close button.
    engine::Entik* root() const;
    bool isCardVisible() const;
    bool isCloseVisible() const;
    bool isShieldUp() const;
    engine::RectTransform* closeButton() const;
    engine::RectTransform* adBody() const;

private:
    struct View {
        engine::Ref<engine::Entik> entik;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Entik> creative;
    };
    bool EnsureRoot();
    View MakeView(const std::string& adUnitId, AdMediationSdk::AdKind kind);

    AdMediationSdk& sdk_;
    engine::Ref<engine::Entik> root_;
    engine::Ref<engine::RectTransform> safeArea_;
    // Takes the rest of a press that closed a card (its release), so it never reaches the game.
    engine::Ref<engine::Entik> shield_;
    std::map<std::string, View> views_;

    engine::Ref<engine::Entik> card_;
    engine::Ref<engine::Image> cardBackground_;
    engine::Ref<engine::Text> cardTitle_;
    engine::Ref<engine::Text> cardUnit_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Text> status_;
    engine::Ref<engine::Entik> close_;
    engine::Ref<engine::Entik> progress_;
    engine::Ref<engine::Image> progressFill_;
    engine::Ref<engine::RectTransform> body_;
    AdMediationSdk::AdKind cardKind_ = AdMediationSdk::AdKind::Interstitial;
    float cardTotal_ = 0;
};

}  // namespace vorro_platform
