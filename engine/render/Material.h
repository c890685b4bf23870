#pragma once
// How a surface is drawn: a shader name and named properties (colours, floats, vectors,
// textures) and keywords the shader reads. "_Color" and "_MainTex" are the main colour and
// texture; the built-in shaders also read "_EMISSION" with "_EmissionColor" (glow),
// "_Threshold" (cover transitions), "_BlurSize" (blur passes) and "_Cull".
// Renderer::material() hands out a per-renderer copy; sharedMaterial() the shared asset.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ChangeCounter.h"

namespace engine {

class Texture;

class Material final : public Asset {
public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name);

    Color color() const { return GetColor("_Color"); }
    void set_color(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    bool HasProperty(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // 0 when the material has no such float.
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(const std::string& name, Color value);
    // Opaque white for "_Color" when unset, clear black for any other unset colour.
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 value);
    Vector4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    // Draw order bucket: below 2500 opaque, from 2500 on transparent; -1 takes the shader's.
    int renderQueue() const;
    void set_renderQueue(int queue) {
        renderQueue_ = queue;
        version_.Touch();
    }

    void CopyPropertiesFromMaterial(const Material& other);
    // Changes with every property change.
    uint64_t version() const { return version_.value(); }

    // Reads a ".material.json" file: {"shader": "Standard", "color": "#FF8800",
    // "mainTexture": "Demo/Checker", "floats": {"_Threshold": 1}, "colors": {...},
    // "vectors": {...}, "textures": {...}, "keywords": ["_EMISSION"], "renderQueue": 3000}.
    // Bad entries get one error line each and are skipped.
    static std::shared_ptr<Material> FromJsonText(const std::string& text, const std::string& source);

private:
    std::string shaderName_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> keywords_;
    int renderQueue_ = -1;
    ChangeCounter version_;
};

}  // namespace engine
