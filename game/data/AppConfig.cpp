/*
 * Fills a configuration object field by field, from JSON text and from environment variables.
 * Reflect is the one table that ties field names to members, and both sources go through it: they
 * collect it into a field list, then write through the addresses held there. A source overwrites
 * only the fields it names, so applying one after another layers them and the later one wins. A
 * JSON entry that does not fit is logged and skipped without disturbing the rest.
 */
#include "game/data/AppConfig.h"

#include <cctype>
#include <cstdlib>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "game/core/UtilColor.h"

namespace ZoLib {
namespace {

using nlohmann::json;

// On false, out is untouched, so a refused colour leaves the field with the value it had before.
bool ReadColor(const json& value, engine::Color& out) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // HexColor turns text it cannot read into opaque white, so malformed text has to be
        // refused before that call. Only the six and eight digit forms pass: "#FF8000" has size 7,
        // while the short "#F80" is refused.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        for (size_t i = 1; i < text.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
        out = UtilColor::HexColor(text);
        return true;
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    // Alpha starts at 1, so [0.5, 0, 1] gives an opaque colour. Gathering the channels here first
    // keeps a bad third entry from leaving out half written.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        channels[i] = value[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Where the reader gave up, as "byte 40 (line 3, column 8)", or a plain "malformed JSON". The
// reader's own message quotes the text it last read, and in this file that is a key.
std::string FaultPlace(const std::string& readerError) {
    // Only these two fixed shapes, with nothing but digits varying, are copied out of the reader's
    // message. Other wording falls through to the plain text.
    static const std::regex place(R"(byte [0-9]+ \(line [0-9]+, column [0-9]+\))");
    static const std::regex depth(R"(JSON nested deeper than [0-9]+ levels)");
    std::smatch found;
    if (std::regex_search(readerError, found, place)) return "malformed JSON at " + found.str();
    if (std::regex_search(readerError, found, depth)) return found.str();
    return "malformed JSON";
}

}  // namespace

// These names are the JSON keys and, behind the prefix, the environment variable names, so
// renaming one cuts off deployments that use it. A field missing here cannot be set by either
// source.
void AppConfig::Reflect(engine::Reflector& r) {
    r("LaunchSceneName", LaunchSceneName);
    r("AdNetworkAppId_iOS", AdNetworkAppId_iOS);
    r("AdNetworkAppId_Android", AdNetworkAppId_Android);
    r("AltMediationAppKey_iOS", AltMediationAppKey_iOS);
    r("AltMediationAppKey_Android", AltMediationAppKey_Android);
    r("AltMediationRewardedVideoPlacementName", AltMediationRewardedVideoPlacementName);
    r("AltMediationInterstitialPlacementName", AltMediationInterstitialPlacementName);
    r("MediationSdkKey_iOS", MediationSdkKey_iOS);
    r("MediationSdkKey_Android", MediationSdkKey_Android);
    r("MediationBannerAdUnitId_iOS", MediationBannerAdUnitId_iOS);
    r("MediationBannerAdUnitId_Android", MediationBannerAdUnitId_Android);
    r("MediationInterstitialAdUnitId_iOS", MediationInterstitialAdUnitId_iOS);
    r("MediationInterstitialAdUnitId_Android", MediationInterstitialAdUnitId_Android);
    r("MediationRewardedAdUnitId_iOS", MediationRewardedAdUnitId_iOS);
    r("MediationRewardedAdUnitId_Android", MediationRewardedAdUnitId_Android);
    r("MediationRectangleAdUnitId_iOS", MediationRectangleAdUnitId_iOS);
    r("MediationRectangleAdUnitId_Android", MediationRectangleAdUnitId_Android);
    r("MediationBannerBackgroundColor", MediationBannerBackgroundColor);
    r("AttributionApiKey", AttributionApiKey);
    r("RemoteSettingsEnvironmentProduct", RemoteSettingsEnvironmentProduct);
    r("RemoteSettingsEnvironmentProductAndroid", RemoteSettingsEnvironmentProductAndroid);
    r("RemoteSettingsEnvironmentDevelopment", RemoteSettingsEnvironmentDevelopment);
}

bool AppConfig::ApplyJson(const std::string& text, const std::string& source) {
    std::string error;
    auto parsed = engine::JsonText::Parse(text, error);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error("AppConfig: " + source + " is not a JSON object" +
                           (parsed ? "" : " (" + FaultPlace(error) + ")") + "; its values are not used");
        return false;
    }
    const json& doc = *parsed;
    // The list holds addresses of this object's own members, so writing through it changes the
    // configuration directly.
    engine::FieldList fields;
    Reflect(fields);
    for (auto& [key, value] : doc.items()) {
        const auto* field = fields.Find(key);
        if (!field) {
            engine::Log::Warning("AppConfig: " + source + ": unknown field \"" + key + "\" ignored");
            continue;
        }
        if (field->type->kind == engine::FieldKind::Color) {
            if (!ReadColor(value, *static_cast<engine::Color*>(field->address)))
                engine::Log::Error("AppConfig: " + source + ": " + key +
                                   " must be [r, g, b, a] in 0..1 or \"#RRGGBB\"; ignored");
            continue;
        }
        // Colours were handled above, and the cast below takes what remains to be a std::string. A
        // field of a third type added to Reflect needs its own branch before this point.
        if (!value.is_string()) {
            engine::Log::Error("AppConfig: " + source + ": " + key + " must be a string; ignored");
            continue;
        }
        *static_cast<std::string*>(field->address) = value.get<std::string>();
    }
    // True means the text was an object, even if each of its entries was skipped.
    return true;
}

void AppConfig::ApplyEnvironment() {
    engine::FieldList fields;
    Reflect(fields);
    for (const auto& field : fields.fields) {
        // Colours have no environment form and keep what the earlier sources gave.
        if (field.type->kind != engine::FieldKind::String) continue;
        std::string variable = std::string(kEnvironmentPrefix) + field.name;
        // A variable that is set but empty still counts and blanks the field; only an unset one
        // leaves it alone.
        if (const char* value = std::getenv(variable.c_str()))
            *static_cast<std::string*>(field.address) = value;
    }
}

}  // namespace ZoLib
