#pragma once
// One step of the in-app review flow in progress: done or not, and how it ended. A routine
// waits on it with `co_await WaitUntil{[op] { return op->isDone(); }}`.
#include <optional>

namespace vorro_platform {

enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound = 1, ErrorRequestingFlow = 2, ErrorLaunchingFlow = 3 };

const char* ReviewErrorName(ReviewErrorCode code);

// What a successful request hands to the launch: the flow it may show.
struct PlayReviewInfo {
    int id = 0;
};

template <class Result>
class ReviewOperation {
public:
    bool isDone() const { return done_; }
    ReviewErrorCode error() const { return error_; }
    // The result once done without an error.
    const std::optional<Result>& GetResult() const { return result_; }

    void Complete(ReviewErrorCode error, std::optional<Result> result) {
        done_ = true;
        error_ = error;
        if (error == ReviewErrorCode::NoError) result_ = std::move(result);
    }

private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<Result> result_;
};

struct ReviewLaunched {};

using RequestReviewOperation = ReviewOperation<PlayReviewInfo>;
using LaunchReviewOperation = ReviewOperation<ReviewLaunched>;

}  // namespace vorro_platform
