#pragma once
// Reads the skin catalogue (the text asset "skin_data") and answers queries about it, joining
// each entry with the saved skin state. Every query reads the catalogue anew: it is small and
// queries are rare.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/SkinData.h"

namespace App::Core {

class SkinDataReader {
public:
    using Entry = nlohmann::json;

    static constexpr const char* kResourceName = "skin_data";

    // The catalogue's entries sorted by "sort", ascending. An entry that lacks a key or holds a
    // value that is not a 32-bit integer is left out with one log line naming it; a catalogue
    // that is missing or not a JSON array reads as empty, with one log line.
    static std::vector<Entry> ReadJson();
    static SkinData CovertSkinData(const Entry& entry, int selectedId);

    static std::vector<SkinData> GetDataWhereSkinType(kSkinBody body);
    static std::vector<SkinData> GetDataWhereSkinTypeAndStatus(kSkinBody body, kSkinStatus status);
    static std::vector<SkinData> GetDataWhereSkinAndSubType(kSkinBody body, kSkinSubType subType);
    static std::optional<SkinData> GetNextUnlockData(kSkinBody body, kSkinSubType subType);
    static std::optional<SkinData> GetSelectedData(kSkinBody body);
    static std::optional<SkinData> GetData(kSkinBody body, int skinId);
    static int CountAll();
    static int CountAllWhereStatus(kSkinStatus status);
    static int CountSkinBody(kSkinBody body);
    static int CountSkinBodyWhereStatus(kSkinBody body, kSkinStatus status);

    // A value written as a JSON number or as a string of decimal digits, as a 32-bit integer.
    static std::optional<int> ParseInt(const nlohmann::json& value);
    // The catalogue text parsed as ReadJson does; `source` names it in log lines.
    static std::vector<Entry> Parse(const std::string& text, const std::string& source);
};

}  // namespace App::Core
