#pragma once
// The stored consent answer and the dialog-shown flag, in the player's key-value store. Each
// write is saved at once; nothing ever clears the dialog-shown flag.
#include <string_view>

namespace Qv::PTT {

class PrivacyTrackingConsentPrefs {
public:
    static constexpr std::string_view kTrackingApprovedKey = "57a7125d7d5249b5aa7c1d724b02eaeb";
    static constexpr std::string_view kConsentDialogShownKey = "679881c151864ffaa8fd30e091aeebdb";

    // Approved unless a 0 was stored (absent counts as approved).
    static bool TrackingApproved();
    static void ApproveTracking();
    static void DisapproveTracking();
    // The decision is final: the dialog was answered, or a link or the toggle set it.
    static bool ConsentDialogShown();
    static void ActivateConsentDialogShown();
};

}  // namespace Qv::PTT
