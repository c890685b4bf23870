/*
 * Gives each review error code its enumerator's own spelling, and falls back to "NoError" for a
 * value outside the enumeration.
 */
#include "platform/review/ReviewOperation.h"

namespace vorro_platform {

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    return "NoError";
}

}  // namespace vorro_platform
