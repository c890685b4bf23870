/*
 * Turns a JSON asset into the developer information and builds two things from it: the tracking
 * request's URL and the dialog's link text. The registered loader reads the file, FromJson fills
 * the fields and ApplyEnvironment may then replace the host and scheme. The host is not checked
 * while loading; TrackingUrl does that on each call, so a bad one shows up only as an empty URL
 * and a warning. Problems in the JSON are logged and leave defaults in place, so callers still get
 * an object.
 */
#include "game/privacy/PrivacyTrackingDeveloperInfo.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtil.h"

namespace Qv::PTT {
namespace {

// The search resumes after the inserted text, so a replacement that contains the searched token is
// not expanded again and the loop ends. The searched text must not be empty, since an empty one
// matches at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A host name or address with an optional port; nothing that could add a path, a user or a query.
bool IsHost(const std::string& domain) {
    // 253 is the longest DNS name in text form; a port counts towards the limit here as well.
    if (domain.empty() || domain.size() > 253) return false;
    for (char c : domain) {
        // Colons and brackets let ports and IPv6 literals through, such as "[::1]:8765", while
        // "/", "@" and "?" are refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    return domain.front() != '-' && domain.front() != ':';
}

}  // namespace

PrivacyTrackingDeveloperInfo::PrivacyTrackingDeveloperInfo(std::string name, std::string domain,
                                                           std::string privacyPolicyUrl, std::string termsOfServiceUrl)
    : _name(std::move(name)),
      _domain(std::move(domain)),
      _privacyPolicyUrl(std::move(privacyPolicyUrl)),
      _termsOfServiceUrl(std::move(termsOfServiceUrl)) {}

std::string PrivacyTrackingDeveloperInfo::TrackingUrl() const {
    if (!IsHost(_domain)) {
        // At most 80 characters of the refused value are logged, so a long one cannot flood the
        // log.
        engine::Log::Warning("#QvL: the tracking server \"" + _domain.substr(0, 80) + "\" is not a host name");
        return {};
    }
    // Starts from https, and only an exact "http" in a development build changes it.
    std::string scheme = "https";
    if (_trackingScheme == "http") {
        if (engine::Application::isDevelopmentBuild())
            scheme = "http";
        else
            engine::Log::Warning("#QvL: the tracking server is asked over https in release builds");
    }
    // The changing number makes repeated requests differ, so a cache is less likely to answer with
    // an old status.
    int ms = engine::DateTime::Now().millisecond();
    return scheme + "://" + _domain + "/apps/tracking/?nocache=" + std::to_string(ms);
}

// The passes run in turn over the same text, so a name that itself contains "%P_LINK%" gets the
// policy address put in by the second pass.
std::string PrivacyTrackingDeveloperInfo::ApplyDeveloperInfoToDialogFormatText(const std::string& format) const {
    std::string text = format;
    ReplaceAll(text, "%D_NAME%", _name);
    ReplaceAll(text, "%P_LINK%", _privacyPolicyUrl);
    ReplaceAll(text, "%T_LINK%", _termsOfServiceUrl);
    return text;
}

std::string PrivacyTrackingDeveloperInfo::GetDeveloperLinksText() const {
    return ApplyDeveloperInfoToDialogFormatText(kDevelopersLinksFormat);
}

std::shared_ptr<PrivacyTrackingDeveloperInfo> PrivacyTrackingDeveloperInfo::FromJson(const std::string& text,
                                                                                      const std::string& source) {
    auto info = std::make_shared<PrivacyTrackingDeveloperInfo>();
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("#QvL: " + source + " is not a JSON object; the developer information stays empty");
        return info;
    }
    // Maps each JSON key to the member it fills. A new field needs an entry here, or it is
    // reported as unknown and ignored.
    std::pair<const char*, std::string*> fields[] = {{"_name", &info->_name},
                                                     {"_domain", &info->_domain},
                                                     {"_privacyPolicyUrl", &info->_privacyPolicyUrl},
                                                     {"_termsOfServiceUrl", &info->_termsOfServiceUrl},
                                                     {"_trackingScheme", &info->_trackingScheme}};
    for (auto& [key, value] : doc.items()) {
        std::string* target = nullptr;
        for (auto& [name, field] : fields)
            if (key == name) target = field;
        if (!target) {
            engine::Log::Warning("#QvL: " + source + ": unknown field \"" + key + "\" ignored");
        } else if (!value.is_string()) {
            engine::Log::Warning("#QvL: " + source + ": \"" + key + "\" is not a string; ignored");
        } else {
            *target = value.get<std::string>();
        }
    }
    // Runs after the loop because the keys may come in any order. The comparison is exact, so
    // "HTTP" also ends up as https.
    if (info->_trackingScheme != "https" && info->_trackingScheme != "http") {
        engine::Log::Warning("#QvL: " + source + ": _trackingScheme must be https or http; using https");
        info->_trackingScheme = "https";
    }
    return info;
}

// Scheme and host are replaced together and only once the scheme is accepted, so a refused value
// leaves both as the asset set them.
void PrivacyTrackingDeveloperInfo::ApplyEnvironment() {
    const char* server = std::getenv(kServerVariable);
    if (!server || !*server) return;
    std::string address = server;
    size_t sep = address.find("://");
    std::string scheme = sep == std::string::npos ? "" : address.substr(0, sep);
    // A value without "://" has an empty scheme and is refused here, which also keeps the offset
    // below from being computed from npos.
    if (scheme != "http" && scheme != "https") {
        engine::Log::Warning(std::string("#QvL: ") + kServerVariable + " must start with http:// or https://; ignored");
        return;
    }
    std::string host = address.substr(sep + 3);
    while (!host.empty() && host.back() == '/') host.pop_back();
    _trackingScheme = scheme;
    _domain = host;
}

void PrivacyTrackingDeveloperInfo::RegisterAsset() {
    static bool registered = false;  // the loader list outlives runtimes
    if (registered) return;
    registered = true;
    engine::Resources::RegisterLoader<PrivacyTrackingDeveloperInfo>(
        kFileExtension, [](const std::string& path, const std::string& name) -> std::shared_ptr<engine::Asset> {
            auto text = engine::FileUtil::ReadAllText(path);
            // An unreadable file yields null, unlike readable text with bad JSON, which yields an
            // object with empty fields.
            if (!text) {
                engine::Log::Error("#QvL: cannot read the developer information " + path);
                return nullptr;
            }
            auto info = FromJson(*text, "resource \"" + name + "\"");
            // Comes after parsing so that the environment wins over the asset.
            info->ApplyEnvironment();
            return info;
        });
}

}  // namespace Qv::PTT
