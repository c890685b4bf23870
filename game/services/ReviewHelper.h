#pragma once
// Tells the game manager whether the platform's in-app review flow can be used.
#include <string>

namespace ZoLib {

class ReviewHelper {
public:
    // Always so here: the in-app review service is there on every platform this game ships on.
    static bool CanUseReviewController();
    // Where a platform without the in-app flow would send the player; nothing calls it.
    static void Request(const std::string& reviewUrl);
};

}  // namespace ZoLib
