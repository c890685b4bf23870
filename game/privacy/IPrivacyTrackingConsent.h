#pragma once
// What the settings toggle reaches of the consent controller: tell every service at once.
namespace Qv::QvL {

class IPrivacyTrackingConsent {
public:
    virtual ~IPrivacyTrackingConsent() = default;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
};

}  // namespace Qv::QvL
