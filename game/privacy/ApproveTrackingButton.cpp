/*
 * Keeps the toggle in step with the stored consent and flips that consent on a tap. Start and
 * OnApplicationPause go through Refresh, which decides whether the toggle shows at all, while
 * OnClick changes the answer and redraws.
 */
#include "game/privacy/ApproveTrackingButton.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/privacy/PrivacyTrackingConsent.h"
#include "game/privacy/PrivacyTrackingConsentPrefs.h"

using Qv::PTT::PrivacyTrackingConsentPrefs;

namespace Qv::QvL {

void ApproveTrackingButton::Reflect(engine::Reflector& r) {
    r("_btnOnObject", _btnOnObject);
    r("_btnOffObject", _btnOffObject);
    r("_toggleObject", _toggleObject);
}

void ApproveTrackingButton::Start() { Refresh(); }

// The argument is ignored, so the toggle is read afresh both on pausing and on resuming.
void ApproveTrackingButton::OnApplicationPause(bool) { Refresh(); }

void ApproveTrackingButton::Refresh() {
    bool shown = PrivacyTrackingConsentPrefs::ConsentDialogShown();
    if (_toggleObject) _toggleObject->SetActive(shown);
    if (shown) Redraw();
}

void ApproveTrackingButton::Redraw() {
    bool approved = PrivacyTrackingConsentPrefs::TrackingApproved();
    if (_btnOnObject) _btnOnObject->SetActive(approved);
    if (_btnOffObject) _btnOffObject->SetActive(!approved);
}

void ApproveTrackingButton::OnClick() {
    IPrivacyTrackingConsent* controller = PrivacyTrackingConsent::Controller();
    // Returns before anything is stored, so the answer cannot change without the services being
    // told.
    if (!controller) {
        engine::Log::Error("PrivacyTrackingConsent is null");
        return;
    }
    bool approve = !PrivacyTrackingConsentPrefs::TrackingApproved();
    if (approve) {
        PrivacyTrackingConsentPrefs::ApproveTracking();
        controller->OptIn();
    } else {
        PrivacyTrackingConsentPrefs::DisapproveTracking();
        controller->OptOut();
    }
    engine::Trace::Write("consent", {{"opt_in", approve}, {"source", "settings"}});
    // Reads the stored answer again instead of using the local flag, so the look follows what was
    // kept.
    Redraw();
}

}  // namespace Qv::QvL
