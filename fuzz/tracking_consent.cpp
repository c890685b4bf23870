// The tracking-consent service's answer.
#include "FuzzSupport.h"
#include "game/privacy/PrivacyTrackingConsent.h"

VORRO_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Response = Qv::QvL::PrivacyTrackingConsent::TrackingResponse;
    // An answer that does not parse is a normal outcome; only a parsed one is asked for its
    // message.
    if (auto response = Response::Parse(vorro_fuzz::Text(data, size))) response->HasMessage();
    return 0;
}
