/*
 * Reads and writes two integer flags in the player's key-value store, and only an exact 1 reads as
 * true.
 */
#include "game/privacy/PrivacyTrackingConsentPrefs.h"

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace Qv::PTT {
namespace {

void Store(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

}  // namespace

// The default of 1 answers for a player who has never chosen, whereas the dialog flag below
// defaults to 0.
bool PrivacyTrackingConsentPrefs::TrackingApproved() { return PlayerPrefs::GetInt(kTrackingApprovedKey, 1) == 1; }
void PrivacyTrackingConsentPrefs::ApproveTracking() { Store(kTrackingApprovedKey, 1); }
void PrivacyTrackingConsentPrefs::DisapproveTracking() { Store(kTrackingApprovedKey, 0); }
bool PrivacyTrackingConsentPrefs::ConsentDialogShown() { return PlayerPrefs::GetInt(kConsentDialogShownKey, 0) == 1; }
void PrivacyTrackingConsentPrefs::ActivateConsentDialogShown() { Store(kConsentDialogShownKey, 1); }

}  // namespace Qv::PTT
