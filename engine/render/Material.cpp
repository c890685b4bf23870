/*
 * Stores a material's shader name, keywords and named properties, and builds materials from JSON
 * text. Each property type has its own map, so one name can hold a float and a colour at the same
 * time. Setters touch the version counter so that a holder of an older version() can notice the
 * change, while getters return a default for an unset name without adding an entry. FromJsonText
 * fills a new material through those same setters; it skips bad entries it recognises and returns
 * null when the text as a whole cannot be used.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/JsonValues.h"
#include "engine/render/ShaderInfo.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

void Material::set_shaderName(std::string name) {
    shaderName_ = std::move(name);
    version_.Touch();
}

// Looks in all four maps, whatever the type, but not in the keywords. A texture set to null still
// counts, because SetTexture stores the null entry.
bool Material::HasProperty(const std::string& name) const {
    return floats_.count(name) || colors_.count(name) || vectors_.count(name) || textures_.count(name);
}

// Touches the version even if the value is the same as before, so setting it every frame changes
// version() every frame.
void Material::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
    version_.Touch();
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& name, Color value) {
    colors_[name] = value;
    version_.Touch();
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    if (it != colors_.end()) return it->second;
    return name == "_Color" ? Color::white() : Color::clear();
}

void Material::SetVector(const std::string& name, Vector4 value) {
    vectors_[name] = value;
    version_.Touch();
}

Vector4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4{} : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    textures_[name] = std::move(texture);
    version_.Touch();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::EnableKeyword(const std::string& keyword) {
    // The second member is false when the keyword was already there, so enabling it again leaves
    // the version alone.
    if (keywords_.insert(keyword).second) version_.Touch();
}

void Material::DisableKeyword(const std::string& keyword) {
    if (keywords_.erase(keyword)) version_.Touch();
}

bool Material::IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }

// Returns the stored number as it is: a caller can receive -1 and has to resolve it to the
// shader's queue itself.
int Material::renderQueue() const { return renderQueue_; }

// Replaces the maps and keywords outright, so properties that only this material had are lost. The
// shader name and render queue stay as they were, and the textures are shared between both
// materials, not duplicated.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
    version_.Touch();
}

std::shared_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& source) {
    nlohmann::json doc;
    std::string error;
    auto parsed = JsonText::Parse(text, error);
    if (!parsed) {
        Log::Error(source + ": " + error);
        return nullptr;
    }
    doc = std::move(*parsed);
    if (!doc.is_object()) {
        Log::Error(source + ": a material file is one JSON object");
        return nullptr;
    }
    try {
        // A missing "shader" gives "Standard", but value() throws when the key holds another type,
        // such as 5. The catch at the end then drops the whole material.
        auto m = std::make_shared<Material>(doc.value("shader", std::string("Standard")));
        auto bad = [&](const std::string& place, const char* expected) {
            Log::Error(source + ": " + place + ": expected " + expected + "; skipped");
        };
        // Logs both kinds of failure itself, so its callers only test for null.
        auto texture = [&](const std::string& place, const nlohmann::json& v) -> std::shared_ptr<Texture> {
            if (!v.is_string()) {
                bad(place, "a texture resource name");
                return nullptr;
            }
            auto t = Resources::Load<Texture2D>(v.get<std::string>());
            if (!t) Log::Error(source + ": " + place + ": no texture named '" + v.get<std::string>() + "'");
            return t;
        };
        // The contains check comes first because operator[] on a non-const object would insert a
        // null entry for a missing key.
        if (doc.contains("color")) {
            if (auto c = json_values::ToColor(doc["color"])) m->set_color(*c);
            else bad("color", "a colour");
        }
        if (doc.contains("mainTexture"))
            if (auto t = texture("mainTexture", doc["mainTexture"])) m->set_mainTexture(t);
        if (auto it = doc.find("floats"); it != doc.end() && it->is_object())
            for (auto& [k, v] : it->items()) {
                if (v.is_number()) m->SetFloat(k, v.get<float>());
                else bad("floats." + k, "a number");
            }
        // Runs after the shorthand keys, so "_Color" in this section replaces the value from
        // "color". In the same way "_MainTex" under "textures" replaces "mainTexture".
        if (auto it = doc.find("colors"); it != doc.end() && it->is_object())
            for (auto& [k, v] : it->items()) {
                if (auto c = json_values::ToColor(v)) m->SetColor(k, *c);
                else bad("colors." + k, "a colour");
            }
        if (auto it = doc.find("vectors"); it != doc.end() && it->is_object())
            for (auto& [k, v] : it->items()) {
                // Short arrays are accepted: [1, 2] is stored as (1, 2, 0, 0).
                if (auto vec = json_values::ToVector4(v)) m->SetVector(k, *vec);
                else bad("vectors." + k, "[x, y, z, w]");
            }
        if (auto it = doc.find("textures"); it != doc.end() && it->is_object())
            for (auto& [k, v] : it->items())
                if (auto t = texture("textures." + k, v)) m->SetTexture(k, t);
        if (auto it = doc.find("keywords"); it != doc.end()) {
            if (it->is_array()) {
                for (auto& k : *it)
                    if (k.is_string()) m->EnableKeyword(k.get<std::string>());
                    else bad("keywords", "keyword strings");
            } else {
                bad("keywords", "an array");
            }
        }
        if (auto it = doc.find("renderQueue"); it != doc.end()) {
            // A number written with a decimal point, such as 3000.0, is not an integer to the JSON
            // library, so it is reported and the queue stays at -1.
            if (it->is_number_integer()) m->set_renderQueue(it->get<int>());
            else bad("renderQueue", "an integer");
        }
        return m;
    } catch (const nlohmann::json::exception& e) {
        // A guard: a value the reader did not expect ends this file, never the program.
        Log::Error(source + ": " + e.what() + "; the material is not used");
        return nullptr;
    }
}

}  // namespace engine
