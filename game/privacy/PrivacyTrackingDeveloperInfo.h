#pragma once
// The developer information shown in the consent dialog and the tracking-status server's
// host: a data asset under assets/resources/ ("Privacy/DeveloperInfo"), a JSON object with the
// fields below, loaded by name as a file ending in ".developerInfo.json".
//
// The server is asked over HTTPS. "_trackingScheme": "http" is honoured only in development
// builds (the local content server); a release build asks over HTTPS whatever the asset says.
// VORRO_TRACKING_SERVER ("http://127.0.0.1:8765") points a run at another server.
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace Qv::PTT {

class PrivacyTrackingDeveloperInfo : public engine::Asset {
public:
    static constexpr const char* kFileExtension = ".developerInfo.json";
    static constexpr const char* kServerVariable = "VORRO_TRACKING_SERVER";
    static constexpr const char* kDevelopersLinksFormat =
        "<line-height=110%><b>%D_NAME%</b><size=80%>\n<link=%T_LINK%><#0000FF><u>Terms of Service</u></link>\n"
        "<link=%P_LINK%><#0000FF><u>Privacy Policy</u></link><#000>";

    PrivacyTrackingDeveloperInfo() = default;
    PrivacyTrackingDeveloperInfo(std::string name, std::string domain, std::string privacyPolicyUrl,
                                 std::string termsOfServiceUrl);

    const std::string& Name() const { return _name; }
    const std::string& Domain() const { return _domain; }
    const std::string& PrivacyPolicyUrl() const { return _privacyPolicyUrl; }
    const std::string& TermsOfServiceUrl() const { return _termsOfServiceUrl; }
    const std::string& TrackingScheme() const { return _trackingScheme; }
    void set_TrackingScheme(std::string scheme) { _trackingScheme = std::move(scheme); }
    void set_Domain(std::string domain) { _domain = std::move(domain); }

    // "https://{Domain}/apps/tracking/?nocache={ms}", ms being the millisecond part (0-999) of
    // the local time. Empty (with one log line) when the domain is not a host name.
    std::string TrackingUrl() const;
    // Every "%D_NAME%", then "%P_LINK%", then "%T_LINK%" replaced by name, policy and terms.
    std::string ApplyDeveloperInfoToDialogFormatText(const std::string& format) const;
    // The developer name in bold and the two links, terms first, in the label's markup.
    std::string GetDeveloperLinksText() const;

    // Reads the asset's JSON text; bad entries are reported once each, naming `source`.
    static std::shared_ptr<PrivacyTrackingDeveloperInfo> FromJson(const std::string& text, const std::string& source);
    // Applies VORRO_TRACKING_SERVER when it is set.
    void ApplyEnvironment();
    // Makes "*.developerInfo.json" resources loadable.
    static void RegisterAsset();

private:
    std::string _name;
    std::string _domain;
    std::string _privacyPolicyUrl;
    std::string _termsOfServiceUrl;
    std::string _trackingScheme = "https";
};

}  // namespace Qv::PTT
