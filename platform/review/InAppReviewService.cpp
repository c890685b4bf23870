/*
 * Runs the two-step review flow on timers advanced at frame begin. Requests, failed launches and
 * launches without a card wait in pending_ and finish when their delay runs out; a launch that
 * shows the card is held in cardLaunch_ instead and finishes through CloseCard. A request must
 * have completed without error before its launch, because the id the launch checks is issued at
 * that completion. Callers hold the returned operation and watch it for the result, as no callback
 * is made.
 */
#include "platform/review/InAppReviewService.h"

#include <algorithm>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/system/ModalPause.h"

namespace vorro_platform {
namespace {

using engine::Color;
using engine::Vector2;

constexpr Color kDim{0.05f, 0.04f, 0.03f, 0.55f};
constexpr Color kCard{1.0f, 0.973f, 0.925f, 1};
constexpr Color kInk{0.353f, 0.243f, 0.169f, 1};
constexpr Color kStar{0.97f, 0.79f, 0.28f, 1};

// Both anchors sit on the same point, so the size delta is the rectangle's full size and the
// position is the offset of its centre from that point.
engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, Vector2 anchor, Vector2 size, Vector2 position) {
    auto* r = engine::Entik::Create(name, parent)->AddComponent<engine::RectTransform>();
    r->set_anchorMin(anchor);
    r->set_anchorMax(anchor);
    r->set_pivot({0.5f, 0.5f});
    r->set_sizeDelta(size);
    r->set_anchoredPosition(position);
    return r;
}

// Labels are centred on the parent and take no pointer hits, so a tap on the text still lands on
// the card's button.
void AddLabel(engine::Transform* parent, const char* name, const std::string& text, float size, Color color, Vector2 position,
              Vector2 box) {
    auto* r = MakeRect(name, parent, {0.5f, 0.5f}, box, position);
    auto* label = r->entik()->AddComponent<engine::Text>();
    label->set_text(text);
    label->set_fontSize(size);
    label->set_color(color);
    label->set_alignment(engine::TextAnchor::MiddleCenter);
    label->set_raycastTarget(false);
}

}  // namespace

InAppReviewService& InAppReviewService::Current() { return engine::Runtime::Current().Module<InAppReviewService>(); }

std::shared_ptr<RequestReviewOperation> InAppReviewService::RequestReviewFlow() {
    ++requestCount_;
    auto op = std::make_shared<RequestReviewOperation>();
    // The delay is copied here, but requestError_ is read only when the request falls due, so
    // changing it meanwhile still affects this request.
    pending_.push_back({op, nullptr, requestSeconds_});
    return op;
}

std::shared_ptr<LaunchReviewOperation> InAppReviewService::LaunchReviewFlow(const PlayReviewInfo& info) {
    ++launchCount_;
    auto op = std::make_shared<LaunchReviewOperation>();
    // Ids start at 1, so a default PlayReviewInfo, with id 0, counts as unknown.
    bool known = std::find(issuedInfo_.begin(), issuedInfo_.end(), info.id) != issuedInfo_.end();
    // cardLaunch_ holds a single operation; accepting a second launch would overwrite the first
    // and leave its caller waiting. A launch refused because of the open card does not use up its
    // id.
    if (!known || cardLaunch_) {
        engine::Log::Warning(!known ? "InAppReviewService: a launch with review information it never gave"
                                    : "InAppReviewService: a launch while the review card is shown");
        pending_.push_back({nullptr, op, requestSeconds_, ReviewErrorCode::ErrorLaunchingFlow});
        return op;
    }
    // A piece of review information serves one launch.
    issuedInfo_.erase(std::remove(issuedInfo_.begin(), issuedInfo_.end(), info.id), issuedInfo_.end());
    // With showsCard_ off and no error set, launchError_ is NoError, so the launch succeeds
    // without a card.
    if (launchError_ != ReviewErrorCode::NoError || !showsCard_) {
        pending_.push_back({nullptr, op, requestSeconds_, launchError_});
        return op;
    }
    cardLaunch_ = op;
    cardSecondsOpen_ = 0;
    ShowCard();
    return op;
}

bool InAppReviewService::isCardVisible() const { return card_.get() != nullptr; }
engine::Entik* InAppReviewService::card() const { return card_.get(); }

void InAppReviewService::ShowCard() {
    // Without a runtime no card is made; cardLaunch_ stays set, and the next OnFrameBegin finds
    // card_ empty and ends the launch.
    if (!engine::Runtime::HasCurrent()) return;
    auto* root = engine::Entik::Create("InAppReviewCard");
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->set_sortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({750, 1334});
    scaler->set_matchWidthOrHeight(0.0f);
    // Its own pointer routing: the card must take its taps whatever scene comes or goes under it.
    root->AddComponent<engine::EventSystem>();

    // The dim takes every touch so none reaches the game; a click anywhere closes the card.
    auto* dim = engine::Entik::Create("Dim", root->transform())->AddComponent<engine::RectTransform>();
    dim->set_anchorMin({0, 0});
    dim->set_anchorMax({1, 1});
    dim->set_sizeDelta({0, 0});
    dim->entik()->AddComponent<engine::Image>()->set_color(kDim);
    dim->entik()->AddComponent<engine::Button>()->onClick().AddListener([this] { CloseCard(); });

    auto* card = MakeRect("Card", root->transform(), {0.5f, 0.5f}, {560, 300}, {0, 0});
    card->entik()->AddComponent<engine::Image>()->set_color(kCard);
    card->entik()->AddComponent<engine::Button>()->onClick().AddListener([this] { CloseCard(); });
    auto* t = card->transform();
    // Offsets run from the card's centre, whose half height is 150: the hint at -112 with height
    // 34 reaches -129, just inside the edge.
    AddLabel(t, "Heading", "Enjoying the game?", 36, kInk, {0, 90}, {520, 56});
    AddLabel(t, "Stars", "\u2605\u2605\u2605\u2605\u2605", 64, kStar, {0, 8}, {520, 80});
    AddLabel(t, "Prompt", "Rate the game", 28, kInk, {0, -70}, {520, 44});
    AddLabel(t, "Hint", "(click to close)", 22, Color{kInk.r, kInk.g, kInk.b, 0.6f}, {0, -112}, {520, 34});
    card_ = root;
    // Modal, as the system's review sheet is: the game waits under it until it closes.
    ModalPause::Current().Hold(this);
}

// Also runs when the card was destroyed from outside, so the pause hold is still released and the
// launch still completes.
void InAppReviewService::CloseCard() {
    if (auto* root = card_.get()) engine::Object::Destroy(root);
    card_ = {};
    if (engine::Runtime::HasCurrent()) ModalPause::Current().Release(this);
    FinishLaunch();
}

// Emptying cardLaunch_ first lets a new launch show a card, and makes a repeated close find
// nothing to complete.
void InAppReviewService::FinishLaunch() {
    auto op = std::move(cardLaunch_);
    cardLaunch_.reset();
    if (op && !op->isDone()) op->Complete(ReviewErrorCode::NoError, ReviewLaunched{});
}

void InAppReviewService::OnFrameBegin() {
    // Unscaled time, since the card's pause stops the game clock and would otherwise freeze the
    // auto-close timer.
    float dt = engine::Time::unscaledDeltaTime();
    if (cardLaunch_) {
        cardSecondsOpen_ += dt;
        // The card went with its scene's runtime state (destroyed from outside): the flow ended.
        if (!card_.get() || (cardAutoCloseSeconds_ >= 0 && cardSecondsOpen_ >= cardAutoCloseSeconds_)) CloseCard();
    }
    if (pending_.empty()) return;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // With 0.1 seconds left and frames of 0.04, the entry falls due on the third frame, at
        // -0.02. Even a zero delay waits for the next frame begin.
        it->secondsLeft -= dt;
        if (it->secondsLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        if (p.request) {
            if (requestError_ != ReviewErrorCode::NoError) {
                p.request->Complete(requestError_, std::nullopt);
            } else {
                int id = nextInfoId_++;
                issuedInfo_.push_back(id);
                p.request->Complete(ReviewErrorCode::NoError, PlayReviewInfo{id});
            }
        }
        // The result is passed even with an error; Complete stores it only for NoError.
        if (p.launch) p.launch->Complete(p.launchError, ReviewLaunched{});
    }
}

}  // namespace vorro_platform
