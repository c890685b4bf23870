#pragma once
// The query of the link that opened the app ("optout=1&src=web"), as the app's native layer
// reports it. On the desktop it is the --link-query option of the player; empty when the app
// was not opened by a link, or once the link has been taken.
#include <string>

namespace Qv::PTT {

class AndroidUrlParameterHandler {
public:
    static std::string GetUrlParameter();
    // The link has been read: until another link opens the app, GetUrlParameter answers empty,
    // so a return from the background without a new link brings no answer back.
    static void ClearUrlParameter();
    // The desktop player's stand-in for the native layer.
    static void SetLaunchLinkQuery(std::string query);
};

}  // namespace Qv::PTT
