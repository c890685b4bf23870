/*
 * Reads the skin catalogue from a text asset and answers queries about it, joined with the
 * player's saved skin state. ReadJson loads the asset and Parse drops unusable entries and sorts
 * the rest; CovertSkinData then turns an entry into a SkinData. Queries that return records go
 * through Convert, which also filters by body, while some counts work on the raw entries. Nothing
 * is cached, so each query reads the catalogue again and sees the saved state of that moment.
 */
#include "game/data/SkinDataReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/core/ListExtensions.h"
#include "game/data/UserDataHelper.h"

namespace App::Core {
namespace {

// Parse requires each of these keys to hold a 32-bit integer; the conversions further down rely on
// that.
constexpr const char* kIntegerKeys[] = {"type_id", "id", "skin_id", "sub_type_id", "lock_type_id", "sort", "price"};

// The key must be present, since at() throws otherwise. The 0 stands in only for a value ParseInt
// refuses, which cannot occur in entries that came from Parse.
int IntOf(const SkinDataReader::Entry& entry, const char* key) {
    return SkinDataReader::ParseInt(entry.at(key)).value_or(0);
}

// A string is taken without its JSON quotes; other scalars keep their JSON spelling, so the number
// 7 becomes "7".
std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Keeps the order of the entries, so results stay sorted the way Parse left them.
std::vector<SkinData> Convert(const std::vector<SkinDataReader::Entry>& entries, kSkinBody body, int selectedId) {
    std::vector<SkinData> out;
    for (const auto& entry : entries) {
        SkinData data = SkinDataReader::CovertSkinData(entry, selectedId);
        if (data.Body == body) out.push_back(std::move(data));
    }
    return out;
}

std::vector<SkinData> OfBody(kSkinBody body) {
    return Convert(SkinDataReader::ReadJson(), body, UserDataHelper::SelectedSkinId(body));
}

}  // namespace

// Accepts a JSON integer or a string holding one. " +12 " is trimmed to "+12" and gives 12, while
// "1.5", "-", a blank string and the JSON number 1.5 give nothing.
std::optional<int> SkinDataReader::ParseInt(const nlohmann::json& value) {
    if (!value.is_number_integer() && !value.is_string()) return std::nullopt;
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // Decimal digits with an optional sign, surrounding blanks allowed; nothing else.
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    text = text.substr(begin, end - begin + 1);
    size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A lone sign has no digits and must be refused here, because the digit loop below would have
    // nothing to check.
    if (digits == text.size()) return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(parsed);
}

// A document that is not a JSON array yields no skins, whereas one bad entry costs only itself.
// The source name goes into the log messages together with the entry's index in the file.
std::vector<SkinDataReader::Entry> SkinDataReader::Parse(const std::string& text, const std::string& source) {
    std::string error;
    std::optional<nlohmann::json> parsed = engine::JsonText::Parse(text, error);
    if (!parsed) {
        engine::Log::Error(source + ": " + error + "; no skins read");
        return {};
    }
    nlohmann::json doc = std::move(*parsed);
    if (!doc.is_array()) {
        engine::Log::Error(source + ": expected a JSON array of skins; no skins read");
        return {};
    }
    std::vector<Entry> entries;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Entry& entry = doc[i];
        std::string where = source + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            engine::Log::Error(where + ": expected an object; entry left out");
            continue;
        }
        std::string problem;
        for (const char* key : kIntegerKeys) {
            if (!entry.contains(key)) problem = std::string("\"") + key + "\" is missing";
            else if (!ParseInt(entry[key])) problem = std::string("\"") + key + "\" is not a 32-bit integer";
            // Stops at the first fault, so the log names one problem per entry.
            if (!problem.empty()) break;
        }
        if (problem.empty()) {
            // Null counts as a primitive in the JSON library, which is why it is excluded
            // separately.
            if (!entry.contains("analytics_name")) problem = "\"analytics_name\" is missing";
            else if (!entry["analytics_name"].is_primitive() || entry["analytics_name"].is_null())
                problem = "\"analytics_name\" is not a scalar";
        }
        if (!problem.empty()) {
            engine::Log::Error(where + ": " + problem + "; entry left out");
            continue;
        }
        entries.push_back(entry);
    }
    // Stable, so entries with equal sort values keep their file order: sorts 2, 1, 1 come out as
    // the second, third and first entry. Comparing through IntOf makes the text "10" follow "9".
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return IntOf(a, "sort") < IntOf(b, "sort"); });
    return entries;
}

std::vector<SkinDataReader::Entry> SkinDataReader::ReadJson() {
    auto asset = engine::Resources::Load<engine::TextAsset>(kResourceName);
    if (!asset) {
        engine::Log::Error(std::string("SkinDataReader: no text asset \"") + kResourceName + "\"; no skins read");
        return {};
    }
    return Parse(asset->text(), kResourceName);
}

// The ids are cast to the enums without a check that the value is named. An entry with an unnamed
// type_id is therefore still counted by CountAll, but matches no named body.
SkinData SkinDataReader::CovertSkinData(const Entry& entry, int selectedId) {
    SkinData data;
    data.Id = IntOf(entry, "id");
    data.SkinId = IntOf(entry, "skin_id");
    data.AnalyticsName = entry.contains("analytics_name") ? TextOf(entry.at("analytics_name")) : std::string();
    data.Body = static_cast<kSkinBody>(IntOf(entry, "type_id"));
    data.SubType = static_cast<kSkinSubType>(IntOf(entry, "sub_type_id"));
    data.LockType = static_cast<kSkinLockType>(IntOf(entry, "lock_type_id"));
    // An entry without a lock is unlocked whatever has been saved; only the others look up the
    // player's status. Body and SkinId must be filled in before this point.
    data.Status = data.LockType == kSkinLockType::None ? kSkinStatus::Unlock
                                                        : UserDataHelper::SkinStatus(data.Body, data.SkinId);
    data.Sort = IntOf(entry, "sort");
    data.Selected = data.SkinId == selectedId;
    data.Price = IntOf(entry, "price");
    return data;
}

std::vector<SkinData> SkinDataReader::GetDataWhereSkinType(kSkinBody body) { return OfBody(body); }

std::vector<SkinData> SkinDataReader::GetDataWhereSkinTypeAndStatus(kSkinBody body, kSkinStatus status) {
    std::vector<SkinData> out;
    // The saved status, not the record's: an entry owned from the start counts as locked here
    // until a status is saved for it.
    for (auto& data : OfBody(body))
        if (UserDataHelper::SkinStatus(body, data.SkinId) == status) out.push_back(data);
    return out;
}

std::vector<SkinData> SkinDataReader::GetDataWhereSkinAndSubType(kSkinBody body, kSkinSubType subType) {
    std::vector<SkinData> out;
    for (auto& data : OfBody(body))
        if (data.SubType == subType) out.push_back(data);
    return out;
}

// Picks at random among the locked skins of the body and subtype. It tests the record's status, so
// entries without a lock are never candidates, even when no status is saved for them.
std::optional<SkinData> SkinDataReader::GetNextUnlockData(kSkinBody body, kSkinSubType subType) {
    std::vector<SkinData> candidates;
    // The saved selection plays no part in the choice, so -1 is passed for it; the Selected flag
    // of the returned record should not be relied on.
    for (auto& data : Convert(ReadJson(), body, -1))
        if (data.Status == kSkinStatus::Lock && data.SubType == subType) candidates.push_back(data);
    // Covers the case where everything is already unlocked, before a random pick is made from the
    // list.
    if (candidates.empty()) return std::nullopt;
    return ListExtensions::RandomOne(candidates);
}

// Gives nothing when the saved id matches no catalogue entry of this body.
std::optional<SkinData> SkinDataReader::GetSelectedData(kSkinBody body) {
    return GetData(body, UserDataHelper::SelectedSkinId(body));
}

// Should two entries of a body share a skin id, the one earlier in sort order is returned.
std::optional<SkinData> SkinDataReader::GetData(kSkinBody body, int skinId) {
    for (auto& data : OfBody(body))
        if (data.SkinId == skinId) return data;
    return std::nullopt;
}

// Entries that Parse left out are not counted.
int SkinDataReader::CountAll() { return static_cast<int>(ReadJson().size()); }

// Compares the saved status, as GetDataWhereSkinTypeAndStatus does, so lock_type_id has no
// influence on the count.
int SkinDataReader::CountAllWhereStatus(kSkinStatus status) {
    int n = 0;
    for (const auto& entry : ReadJson()) {
        auto body = static_cast<kSkinBody>(IntOf(entry, "type_id"));
        if (UserDataHelper::SkinStatus(body, IntOf(entry, "skin_id")) == status) ++n;
    }
    return n;
}

int SkinDataReader::CountSkinBody(kSkinBody body) {
    int n = 0;
    for (const auto& entry : ReadJson())
        if (static_cast<kSkinBody>(IntOf(entry, "type_id")) == body) ++n;
    return n;
}

// Shares the filter of the list query, so the count always agrees with the length of that list.
int SkinDataReader::CountSkinBodyWhereStatus(kSkinBody body, kSkinStatus status) {
    return static_cast<int>(GetDataWhereSkinTypeAndStatus(body, status).size());
}

}  // namespace App::Core
