#pragma once
// The query of the link that opened the app ("optout=1&src=web"), as the app's native layer
// reports it. On the desktop it is the --link-query option of the player; empty when the app
// was not opened by a link.
#include <string>

namespace Qv::PTT {

class AndroidUrlParameterHandler {
public:
    static std::string GetUrlParameter();
    // The desktop player's stand-in for the native layer.
    static void SetLaunchLinkQuery(std::string query);
};

}  // namespace Qv::PTT
