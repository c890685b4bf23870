/*
 * Reports the review flow as usable unconditionally and ignores review requests.
 */
#include "game/services/ReviewHelper.h"

namespace ZoLib {

bool ReviewHelper::CanUseReviewController() { return true; }

void ReviewHelper::Request(const std::string&) {}

}  // namespace ZoLib
