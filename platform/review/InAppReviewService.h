#pragma once
// Stand-in for the platform's in-app review service: request a review flow, then launch it.
// Each step completes on the main thread a settable time later, with no error or with the
// error a test chose. On the desktop, launching shows a small "rate the game" card over the
// game, modal like the ad cards: it takes every touch and the game's clock and sound stop under
// it (ModalPause). The launch completes when a click closes it (or after a settable time, for
// runs nobody clicks). One per runtime: Current().
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "platform/review/ReviewOperation.h"

namespace engine {
class Entik;
}

namespace vorro_platform {

class InAppReviewService : public engine::EngineModule {
public:
    // Above the ad overlay (banner included), as the system's review sheet covers the whole app.
    static constexpr int kSortingOrder = 32500;

    static InAppReviewService& Current();

    std::shared_ptr<RequestReviewOperation> RequestReviewFlow();
    // A launch with information no request of this service gave ends with ErrorLaunchingFlow.
    std::shared_ptr<LaunchReviewOperation> LaunchReviewFlow(const PlayReviewInfo& info);

    // Behaviour a test or a flag may set.
    void set_requestError(ReviewErrorCode error) { requestError_ = error; }
    void set_launchError(ReviewErrorCode error) { launchError_ = error; }
    // Real seconds before a request completes.
    void set_requestSeconds(float seconds) { requestSeconds_ = seconds; }
    // Whether a launch shows the card (else it completes after the request delay).
    void set_showsCard(bool shows) { showsCard_ = shows; }
    // Closes the card by itself after this many real seconds; negative: only a click closes it.
    void set_cardAutoCloseSeconds(float seconds) { cardAutoCloseSeconds_ = seconds; }

    int requestCount() const { return requestCount_; }
    int launchCount() const { return launchCount_; }
    bool isCardVisible() const;
    // The card's root, for tests that click it.
    engine::Entik* card() const;
    // What a click on the card does.
    void CloseCard();

    void OnFrameBegin() override;
    int Order() const override { return 50; }

private:
    struct Pending {
        std::shared_ptr<RequestReviewOperation> request;
        std::shared_ptr<LaunchReviewOperation> launch;
        float secondsLeft = 0;
        ReviewErrorCode launchError = ReviewErrorCode::NoError;
    };
    void ShowCard();
    void FinishLaunch();

    ReviewErrorCode requestError_ = ReviewErrorCode::NoError;
    ReviewErrorCode launchError_ = ReviewErrorCode::NoError;
    float requestSeconds_ = 0.1f;
    bool showsCard_ = true;
    float cardAutoCloseSeconds_ = -1.0f;
    int requestCount_ = 0;
    int launchCount_ = 0;
    int nextInfoId_ = 1;
    std::vector<int> issuedInfo_;
    std::vector<Pending> pending_;
    std::shared_ptr<LaunchReviewOperation> cardLaunch_;
    float cardSecondsOpen_ = 0;
    engine::Ref<engine::Entik> card_;
};

}  // namespace vorro_platform
