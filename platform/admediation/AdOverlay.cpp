/*
 * Draws the test ads as UI under one persistent root canvas, which is built the first time an ad
 * has to appear. The root holds a safe-area rect for banner and rectangle views, an invisible
 * touch shield, and one fullscreen card at a time. SetView creates or toggles a view and
 * SetViewLoaded reveals its creative; ShowCard builds a card, UpdateCard redraws it from the time
 * left it is given, and HideCard takes it away. No time is counted here, and taps go back to the
 * SDK through button listeners. Layout must keep being called, because it follows safe-area
 * changes and lowers the shield after a card closes.
 */
#include "platform/admediation/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace vorro_platform {
namespace {

using engine::Color;
using engine::Vector2;
using Kind = AdMediationSdk::AdKind;

// The size is relative to the anchors: with equal anchors it is the rect's own size, with spread
// anchors it is added to the parent's extent. A size of {-16, -16} under anchors {0, 0} to {1, 1}
// therefore leaves an 8 unit border on each side.
engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 position) {
    auto* e = engine::Entik::Create(name, parent);
    auto* r = e->AddComponent<engine::RectTransform>();
    r->set_anchorMin(anchorMin);
    r->set_anchorMax(anchorMax);
    r->set_pivot(pivot);
    r->set_sizeDelta(size);
    r->set_anchoredPosition(position);
    return r;
}

engine::RectTransform* Stretch(const char* name, engine::Transform* parent) {
    return MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

// Pass false for takesHits on decoration that lies over a button, so the tap reaches the button's
// own image underneath.
engine::Image* AddImage(engine::RectTransform* r, Color color, bool takesHits = true) {
    auto* image = r->entik()->AddComponent<engine::Image>();
    image->set_color(color);
    image->set_raycastTarget(takesHits);
    return image;
}

// The text goes on the entity of r itself, so hiding the label's entity also hides an image placed
// there. It never takes hits, which keeps captions from blocking the button they sit on.
engine::Text* AddText(engine::RectTransform* r, const std::string& text, float size, Color color,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = r->entik()->AddComponent<engine::Text>();
    label->set_text(text);
    label->set_fontSize(size);
    label->set_color(color);
    label->set_alignment(alignment);
    label->set_raycastTarget(false);
    return label;
}

// The one anchor serves as both minimum and maximum, and the pivot is central, so position places
// the label's centre relative to that point. Anchor {0.5, 0} with position {0, 320} centres it 320
// units above the parent's bottom edge.
engine::Text* Label(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 size,
                    Vector2 position, const std::string& text, float fontSize, Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* r = MakeRect(name, parent, anchor, anchor, {0.5f, 0.5f}, size, position);
    return AddText(r, text, fontSize, color, alignment);
}

// Test creatives are framed in the colours a placement check should be able to tell apart.
constexpr Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr Color kTestTag{1.0f, 0.80f, 0.10f, 1};
constexpr Color kBannerCreative{0.86f, 0.93f, 1.0f, 1};
constexpr Color kRectangleFrame{0.20f, 0.22f, 0.28f, 1};
constexpr Color kRectangleCreative{0.93f, 0.96f, 0.88f, 1};
constexpr Color kInterstitialBackground{0.07f, 0.15f, 0.32f, 1};
constexpr Color kRewardedBackground{0.22f, 0.07f, 0.30f, 1};
constexpr Color kBody{1, 1, 1, 0.10f};
constexpr Color kCloseButton{1, 1, 1, 0.92f};

}  // namespace

// Creates no UI yet. The reference is used by the button listeners, so the SDK has to outlive this
// overlay.
AdOverlay::AdOverlay(AdMediationSdk& sdk) : sdk_(sdk) {}

// The button listeners capture this, so the root is destroyed at once; a deferred destroy would
// leave live buttons pointing at a dead overlay. With no current runtime the handles are left
// alone.
AdOverlay::~AdOverlay() {
    if (!engine::Runtime::HasCurrent()) return;
    if (engine::Entik* root = root_.get()) engine::Object::DestroyImmediate(root);
}

engine::Entik* AdOverlay::root() const {
    return root_.get();
}

// Returns false when there is no runtime, and callers then draw nothing. Views and the card belong
// to the root, so if it was destroyed and is being rebuilt, their old handles are dropped first;
// SetView then makes views again on demand.
bool AdOverlay::EnsureRoot() {
    if (root_) return true;
    if (!engine::Runtime::HasCurrent()) return false;
    views_.clear();
    card_ = nullptr;
    auto* root = engine::Entik::Create("AdMediationOverlay");
    engine::DontDestroyOnLoad(root);
    auto* rect = root->AddComponent<engine::RectTransform>();
    (void)rect;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->set_sortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({750, 1334});
    // Zero matches the width alone, so the canvas is 750 units wide on any screen while its height
    // varies. The 700 unit labels rely on that width.
    scaler->set_matchWidthOrHeight(0.0f);
    // The overlay routes its own taps. It outlives the scene it was made over (often the consent
    // scene, which has an event system of its own): borrowing that scene's routing would leave
    // every later card's buttons dead once the scene unloads.
    root->AddComponent<engine::EventSystem>();
    root_ = root;
    safeArea_ = Stretch("SafeArea", root->transform());
    // Sibling order matters: the shield comes after the safe area and so covers the views, while
    // cards are added later and lie above the shield.
    auto* shield = Stretch("TouchShield", root->transform());
    // Fully transparent, but still a hit target by default, which is what lets it swallow touches.
    AddImage(shield, Color::clear());
    shield->entik()->SetActive(false);
    shield_ = shield->entik();
    Layout();
    return true;
}

// Converts the safe area from pixels to canvas units and applies it as insets. With scale 2 on a
// 1500 x 3000 screen and a safe area at y 68 of height 2800, the bottom inset is 68 / 2 = 34 and
// the top one is -(3000 - 68 - 2800) / 2 = -66.
void AdOverlay::Layout() {
    auto* root = root_.get();
    if (!root) return;
    // The shield goes once no pointer is down or being released this frame.
    if (auto* shield = shield_.get(); shield && shield->activeSelf()) {
        // The release frame counts as held because the button is no longer down by then; otherwise
        // the shield could drop in time for that release to reach what lies below.
        bool held = engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0) ||
                    engine::Input::touchCount() > 0;
        if (!held) shield->SetActive(false);
    }
    auto* canvas = root->GetComponent<engine::Canvas>();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The insets are divided by the scale, so a zero or negative value falls back to 1.
    if (scale <= 0) scale = 1.0f;
    engine::Rect safe = engine::Screen::safeArea();
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    Vector2 minInset{safe.x / scale, safe.y / scale};
    Vector2 maxInset{-(w - safe.x - safe.width) / scale, -(h - safe.y - safe.height) / scale};
    if (auto* r = safeArea_.get()) {
        r->set_offsetMin(minInset);
        r->set_offsetMax(maxInset);
    }
    // The card's background fills the whole screen and just its content is inset. The child is
    // looked up by name, so "Content" must match the name given in ShowCard.
    if (auto* c = card_.get())
        if (auto* content = c->transform()->Find("Content"))
            if (auto* r = content->entik()->GetComponent<engine::RectTransform>()) {
                r->set_offsetMin(minInset);
                r->set_offsetMax(maxInset);
            }
}

// Needs the safe area, so EnsureRoot must have succeeded first. The view comes back inactive with
// its creative hidden; SetView and SetViewLoaded turn these on separately, so a view can show its
// bare background before a load succeeds.
AdOverlay::View AdOverlay::MakeView(const std::string& adUnitId, Kind kind) {
    View view;
    auto* parent = safeArea_->transform();
    bool banner = kind == Kind::Banner;
    auto* r = banner ? MakeRect("BannerView", parent, {0, 0}, {1, 0}, {0.5f, 0}, {0, kBannerHeight},
                                {0, 0})
                     : MakeRect("RectangleView", parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                {kRectangleWidth, kRectangleHeight}, {0, 0});
    view.entik = r->entik();
    view.background = AddImage(r, banner ? Color::white() : kRectangleFrame);
    auto* button = r->entik()->AddComponent<engine::Button>();
    // The id is captured by value because the listener outlives this call.
    button->onClick().AddListener([this, adUnitId] { sdk_.ClickView(adUnitId); });

    // The creative: 320 x 50 (banner) or 300 x 250 (rectangle) at two units per point.
    auto* creative = banner ? MakeRect("Creative", r->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {640, kBannerHeight - 8}, {0, 0})
                            : MakeRect("Creative", r->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                                       {-16, -16}, {0, 0});
    AddImage(creative, banner ? kBannerCreative : kRectangleCreative, false);
    view.creative = creative->entik();
    creative->entik()->SetActive(false);
    auto* tag =
        MakeRect("TestTag", creative->transform(), {0, 1}, {0, 1}, {0, 1}, {120, 34}, {6, -6});
    AddImage(tag, kTestTag, false);
    AddText(tag, "Test Ad", 22, kInk);
    if (banner) {
        Label("Title", creative->transform(), {0.5f, 0.5f}, {480, 44}, {40, 14}, "Banner 320 x 50",
              30, kInk);
        Label("Unit", creative->transform(), {0.5f, 0.5f}, {480, 30}, {40, -22}, adUnitId, 20,
              kInk);
    } else {
        Label("Title", creative->transform(), {0.5f, 0.5f}, {520, 60}, {0, 50},
              "Medium Rectangle 300 x 250", 34, kInk);
        Label("Unit", creative->transform(), {0.5f, 0.5f}, {520, 40}, {0, -10}, adUnitId, 24, kInk);
        Label("Hint", creative->transform(), {0.5f, 0.5f}, {520, 40}, {0, -80},
              "Vorro Test Network", 24, kInk);
    }
    r->entik()->SetActive(false);
    return view;
}

// Hiding a unit that has no view returns early, so it never builds the overlay. The kind decides
// the layout when the view is made; a later call with another kind does not rebuild it.
void AdOverlay::SetView(const std::string& adUnitId, Kind kind, bool showing, Color background) {
    if (!showing && views_.find(adUnitId) == views_.end()) return;
    if (!EnsureRoot()) return;
    auto it = views_.find(adUnitId);
    // An entry whose entity has been destroyed is replaced in place. The new view starts with its
    // creative hidden, so the loaded state has to be set again.
    if (it == views_.end() || !it->second.entik)
        it = views_.insert_or_assign(adUnitId, MakeView(adUnitId, kind)).first;
    View& view = it->second;
    // A rectangle ignores the background argument and keeps its frame colour.
    if (kind == Kind::Banner)
        if (auto* image = view.background.get()) image->set_color(background);
    if (auto* e = view.entik.get()) e->SetActive(showing);
}

// The flag is not remembered for a unit without a view: a load that ends before the first SetView
// must be reported again afterwards.
void AdOverlay::SetViewLoaded(const std::string& adUnitId, bool loaded) {
    auto it = views_.find(adUnitId);
    if (it == views_.end()) return;
    if (auto* creative = it->second.creative.get()) creative->SetActive(loaded);
}

// Replaces any card already up. The countdown and status texts start empty and the close button
// starts active, so UpdateCard must follow to put the card in its proper state.
void AdOverlay::ShowCard(Kind kind, const std::string& adUnitId) {
    if (!EnsureRoot()) return;
    HideCard();
    bool rewarded = kind == Kind::Rewarded;
    cardKind_ = kind;
    // Copied once per card, so changing the behaviour during a show does not make the progress bar
    // jump.
    cardTotal_ = rewarded ? sdk_.behaviour().rewardedSeconds : sdk_.behaviour().interstitialSeconds;

    auto* card = Stretch(rewarded ? "RewardedCard" : "InterstitialCard", root_->transform());
    card_ = card->entik();
    cardBackground_ = AddImage(card, rewarded ? kRewardedBackground : kInterstitialBackground);
    auto* content = Stretch("Content", card->transform());
    auto* ct = content->transform();

    auto* tag = MakeRect("TestTag", ct, {0, 1}, {0, 1}, {0, 1}, {150, 44}, {24, -24});
    AddImage(tag, kTestTag, false);
    AddText(tag, "Test Ad", 28, kInk);

    // An interstitial counts down where its close button will appear; a rewarded ad counts
    // down to its reward above the progress bar.
    if (rewarded) {
        countdown_ = Label("Countdown", ct, {0.5f, 0}, {700, 60}, {0, 320}, "", 40, Color::white());
    } else {
        // Has the same anchor, size and position as the close button, so one takes the other's
        // place when the countdown ends. The text sits on the box's own entity, and hiding it
        // removes the box too.
        auto* box = MakeRect("CountdownBox", ct, {1, 1}, {1, 1}, {1, 1}, {96, 96}, {-24, -20});
        AddImage(box, Color{1, 1, 1, 0.18f}, false);
        countdown_ = AddText(box, "", 44, Color::white());
    }
    auto* close = MakeRect("CloseButton", ct, {1, 1}, {1, 1}, {1, 1}, {96, 96}, {-24, -20});
    AddImage(close, kCloseButton);
    AddText(close, "X", 52, kInk);
    auto* button = close->entik()->AddComponent<engine::Button>();
    button->onClick().AddListener([this] { sdk_.CloseShownAd(); });
    close_ = close->entik();

    cardTitle_ = Label("Title", ct, {0.5f, 0.5f}, {700, 90}, {0, 330},
                       rewarded ? "Rewarded test ad" : "Interstitial test ad", 56, Color::white());
    cardUnit_ =
        Label("Unit", ct, {0.5f, 0.5f}, {700, 50}, {0, 260}, adUnitId, 28, Color{1, 1, 1, 0.75f});

    auto* body =
        MakeRect("AdBody", ct, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {620, 380}, {0, 0});
    AddImage(body, kBody);
    auto* bodyButton = body->entik()->AddComponent<engine::Button>();
    bodyButton->onClick().AddListener([this] { sdk_.ClickShownAd(); });
    body_ = body;
    Label("Network", body->transform(), {0.5f, 0.5f}, {580, 60}, {0, 60}, "Vorro Test Network", 40,
          Color::white());
    Label("Hint", body->transform(), {0.5f, 0.5f}, {580, 50}, {0, -20},
          "Tap here to record a click", 28, Color{1, 1, 1, 0.75f});

    status_ = Label("Status", ct, {0.5f, 0}, {700, 60}, {0, 250}, "", 32, Color::white());
    if (rewarded) {
        auto* bar =
            MakeRect("Progress", ct, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {600, 24}, {0, 190});
        AddImage(bar, Color{1, 1, 1, 0.25f}, false);
        progress_ = bar->entik();
        auto* fill =
            MakeRect("Fill", bar->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* image = AddImage(fill, kTestTag, false);
        image->set_type(engine::ImageType::Filled);
        image->set_fillMethod(engine::FillMethod::Horizontal);
        image->set_fillOrigin(0);
        image->set_fillAmount(0);
        progressFill_ = image;
    }
    // The content was stretched with no insets, so they are applied now rather than at the next
    // layout pass.
    Layout();
}

void AdOverlay::UpdateCard(float secondsLeft, bool rewardGranted) {
    if (!card_) return;
    // Rounded up, so 4.2 seconds left reads 5 and the number reaches 0 only when the time is
    // really up. Negative values count as 0.
    int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    bool rewarded = cardKind_ == Kind::Rewarded;
    if (auto* c = countdown_.get()) {
        if (rewarded)
            c->set_text(secondsLeft > 0 ? "Reward in " + std::to_string(whole) + " s" : "");
        else {
            c->set_text(std::to_string(whole));
            c->entik()->SetActive(secondsLeft > 0);
        }
    }
    // An interstitial may be closed only once its countdown has run out; a rewarded ad at any time.
    if (auto* c = close_.get()) c->SetActive(rewarded || secondsLeft <= 0);
    if (auto* s = status_.get()) {
        if (rewarded) {
            // Checked before the time left, since a granted reward and a finished countdown can
            // both hold. The last case is a countdown that ended without a grant.
            if (rewardGranted)
                s->set_text("Reward granted: close to collect it");
            else if (secondsLeft > 0)
                s->set_text("Closing now gives no reward");
            else
                s->set_text("No reward from this ad");
        } else {
            s->set_text(secondsLeft > 0 ? "The ad can be closed in " + std::to_string(whole) + " s"
                                        : "");
        }
    }
    // Shows the elapsed share: with 6 of 15 seconds left the bar is at 1 - 6 / 15 = 0.6. A total
    // of zero gives a full bar instead of a division by zero.
    if (auto* fill = progressFill_.get())
        fill->set_fillAmount(
            cardTotal_ > 0 ? std::clamp(1.0f - secondsLeft / cardTotal_, 0.0f, 1.0f) : 1.0f);
}

// Does nothing visible when no card is up. The shield is raised just when a card was removed, to
// absorb the rest of the closing touch until Layout lowers it.
void AdOverlay::HideCard() {
    // The close tap arrives from the card's own button: take it off screen now, free it later.
    if (engine::Entik* card = card_.get()) {
        card->SetActive(false);
        engine::Object::Destroy(card);
        if (auto* shield = shield_.get()) shield->SetActive(true);
    }
    // Clearing these at once makes the card count as gone while its entity still awaits
    // destruction. The progress handles need it too, because an interstitial card does not assign
    // them and would otherwise inherit those of an earlier rewarded card.
    card_ = nullptr;
    close_ = nullptr;
    progress_ = nullptr;
    progressFill_ = nullptr;
    body_ = nullptr;
}

bool AdOverlay::isCardVisible() const {
    return card_ && card_->activeInHierarchy();
}

bool AdOverlay::isShieldUp() const {
    return shield_ && shield_->activeInHierarchy();
}

bool AdOverlay::isCloseVisible() const {
    return close_ && close_->activeInHierarchy();
}

// Returns the rect even while the button is hidden during an interstitial countdown;
// isCloseVisible tells whether it can be tapped. Null when no card is up.
engine::RectTransform* AdOverlay::closeButton() const {
    auto* c = close_.get();
    return c ? c->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* AdOverlay::adBody() const {
    return body_.get();
}

}  // namespace vorro_platform
