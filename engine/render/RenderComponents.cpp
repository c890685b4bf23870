/*
 * Turns asset files into meshes, materials, textures and fonts, and registers the functions that
 * do so by file suffix. The JSON kinds start from the file's text; meshes, procedural textures and
 * font families then pass through a parse that insists on one object, after which values are
 * picked out by key, with defaults for absent ones. Mesh and procedural texture loading is split
 * in two: an inner function does the work and an outer one turns JSON exceptions into a log line
 * and a null result. Component types go into the registry the caller passes, while the asset
 * loaders are registered once for the whole process.
 */
#include "engine/render/RenderComponents.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/JsonValues.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Binary mode keeps the bytes as they are on disk, with no newline translation. An empty file
// counts as read and gives an empty text, so judging it is left to the caller; `out` is untouched
// when the file cannot be opened.
bool ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": cannot read the file");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool ParseObject(const std::string& path, nlohmann::json& doc) {
    std::string text;
    if (!ReadText(path, text)) return false;
    std::string error;
    auto parsed = JsonText::Parse(text, error);
    if (!parsed) {
        Log::Error(path + ": " + error);
        return false;
    }
    // `doc` is filled before its kind is checked, so after a false result it may hold an array or
    // a number. Callers must stop on false and not look into it.
    doc = std::move(*parsed);
    if (!doc.is_object()) {
        Log::Error(path + ": expected one JSON object");
        return false;
    }
    return true;
}

// Appends the converted entries of the array at `key` to `out`. `convert` returns an optional, and
// an empty one rejects the list: a bad third vertex is reported as "vertices[2]", with the first
// two already in `out`, so callers drop the whole result on false.
template <class T, class F> bool ReadList(const nlohmann::json& doc, const char* key, const std::string& path,
                                          std::vector<T>& out, F convert) {
    auto it = doc.find(key);
    // An absent key is a success that leaves `out` as it was. This is what makes the lists
    // optional, and how LoadMeshUnguarded can tell that normals must be calculated.
    if (it == doc.end()) return true;
    if (!it->is_array()) {
        Log::Error(path + ": " + key + ": expected an array");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        auto v = convert((*it)[i]);
        if (!v) {
            Log::Error(path + ": " + key + "[" + std::to_string(i) + "]: not a valid entry");
            return false;
        }
        out.push_back(*v);
    }
    return true;
}

// {"primitive": "sphere", "radius": 0.5, "segments": 24, "rings": 16}, "box" with "size",
// "quad" with "size" [w, h], "disc" with "radius" and "segments", "cylinder" with "radius",
// "height", "segments"; or explicit "vertices", "triangles" (or "subMeshes"), "uv", "colors",
// "normals" (recalculated when absent).
std::shared_ptr<Asset> LoadMeshUnguarded(const std::string& path) {
    nlohmann::json doc;
    if (!ParseObject(path, doc)) return nullptr;
    if (auto p = doc.find("primitive"); p != doc.end()) {
        // A value that is not a string becomes an empty kind, matches no shape below and ends in
        // the same error as an unknown name.
        std::string kind = p->is_string() ? p->get<std::string>() : "";
        // value() uses the default only when the key is absent. A key of the wrong type, such as a
        // text for "radius", throws, and LoadMesh catches it.
        float radius = doc.value("radius", 0.5f);
        int segments = doc.value("segments", 24);
        if (kind == "sphere") return PrimitiveMeshes::Sphere(radius, segments, doc.value("rings", 16));
        if (kind == "box") {
            // A missing size and one that cannot be read as a vector both give a 1 x 1 x 1 box;
            // neither is reported.
            auto size = doc.contains("size") ? json_values::ToVector3(doc["size"]) : Vector3::one();
            return PrimitiveMeshes::Box(size.value_or(Vector3::one()));
        }
        if (kind == "quad") {
            // Read with the same three-component reader as the box; z is dropped.
            auto size = doc.contains("size") ? json_values::ToVector3(doc["size"]) : Vector3::one();
            Vector3 s = size.value_or(Vector3::one());
            return PrimitiveMeshes::Quad({s.x, s.y});
        }
        if (kind == "disc") return PrimitiveMeshes::Disc(radius, segments);
        if (kind == "cylinder") return PrimitiveMeshes::Cylinder(radius, doc.value("height", 2.0f), segments);
        Log::Error(path + ": primitive: expected sphere, box, quad, disc or cylinder");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Texture coordinates go through the vector reader too, and a third component is ignored. The
    // optional return type is what ReadList expects of a converter.
    auto toUv = [](const nlohmann::json& j) -> std::optional<Vector2> {
        auto v = json_values::ToVector3(j);
        if (!v) return std::nullopt;
        return Vector2{v->x, v->y};
    };
    // The || chain stops at the first list that fails, so a file gives one error line even if
    // several lists are bad.
    if (!ReadList(doc, "vertices", path, vertices, json_values::ToVector3) ||
        !ReadList(doc, "normals", path, normals, json_values::ToVector3) || !ReadList(doc, "uv", path, uv, toUv) ||
        !ReadList(doc, "colors", path, colors, json_values::ToColor))
        return nullptr;
    mesh->set_vertices(std::move(vertices));
    mesh->set_uv(std::move(uv));
    mesh->set_colors(std::move(colors));
    std::vector<std::vector<int>> subMeshes;
    try {
        // "subMeshes" wins when both keys are present, and "triangles" is then not read. get()
        // throws on anything but arrays of numbers; catching it here gives a message about
        // triangles rather than the general one in LoadMesh.
        if (doc.contains("subMeshes")) subMeshes = doc["subMeshes"].get<std::vector<std::vector<int>>>();
        else if (doc.contains("triangles")) subMeshes.push_back(doc["triangles"].get<std::vector<int>>());
    } catch (const nlohmann::json::exception&) {
        Log::Error(path + ": triangles: expected arrays of vertex indices");
        return nullptr;
    }
    // The count is set before the lists are filled in by index. It is at least 1, so a file
    // without triangles still gets one submesh.
    mesh->set_subMeshCount(static_cast<int>(std::max<size_t>(1, subMeshes.size())));
    for (size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(subMeshes[i], static_cast<int>(i));
    // Has to follow the vertices and triangles, because normals are calculated from both. An empty
    // "normals" array is treated like an absent one.
    if (normals.empty()) mesh->RecalculateNormals();
    else mesh->set_normals(std::move(normals));
    return mesh;
}

std::shared_ptr<Asset> LoadMesh(const std::string& path, const std::string&) {
    try {
        return LoadMeshUnguarded(path);
    } catch (const nlohmann::json::exception& e) {
        // A guard: a value the reader did not expect ends this file, never the program.
        Log::Error(path + ": " + e.what() + "; not loaded");
        return nullptr;
    }
}

// Skips ParseObject: the raw text goes to Material, which does its own parsing, with the path
// alongside.
std::shared_ptr<Asset> LoadMaterial(const std::string& path, const std::string&) {
    std::string text;
    if (!ReadText(path, text)) return nullptr;
    return Material::FromJsonText(text, path);
}

// {"procedural": "checker", "size": 64, "cells": 8, "colors": ["#FFF", "#888"]}, "solid" with
// "color", "radial" with "size", "gradient" with "width", "height", "colors": [top, bottom].
std::shared_ptr<Asset> LoadProceduralTextureUnguarded(const std::string& path) {
    nlohmann::json doc;
    if (!ParseObject(path, doc)) return nullptr;
    std::string kind = doc.value("procedural", std::string());
    // Picks the i-th entry of "colors". The fallback covers a missing key, a value that is not an
    // array, a list that is too short and an entry that is not a colour, so a checker given one
    // valid colour uses it with gray as the second.
    auto color = [&](size_t i, Color fallback) {
        if (doc.contains("colors") && doc["colors"].is_array() && doc["colors"].size() > i)
            if (auto c = json_values::ToColor(doc["colors"][i])) return *c;
        return fallback;
    };
    std::shared_ptr<Texture2D> t;
    if (kind == "checker") t = Texture2D::Checker(doc.value("size", 64), doc.value("cells", 8), color(0, Color::white()), color(1, Color::gray()));
    else if (kind == "solid") {
        Color c = Color::white();
        if (doc.contains("color")) c = json_values::ToColor(doc["color"]).value_or(Color::white());
        t = Texture2D::Solid(c, doc.value("size", 4));
    } else if (kind == "radial") t = Texture2D::RadialFalloff(doc.value("size", 64));
    else if (kind == "gradient")
        t = Texture2D::VerticalGradient(doc.value("width", 4), doc.value("height", 64), color(0, Color::white()), color(1, Color::black()));
    else {
        Log::Error(path + ": procedural: expected checker, solid, radial or gradient");
        return nullptr;
    }
    // Only the exact word "point" changes the filter; any other text leaves the mode the texture
    // was created with. `t` is set by now, since an unknown kind has already returned.
    if (doc.value("filter", std::string()) == "point") t->filterMode = FilterMode::Point;
    return t;
}

std::shared_ptr<Asset> LoadProceduralTexture(const std::string& path, const std::string&) {
    try {
        return LoadProceduralTextureUnguarded(path);
    } catch (const nlohmann::json::exception& e) {
        // A guard: a value the reader did not expect ends this file, never the program.
        Log::Error(path + ": " + e.what() + "; not loaded");
        return nullptr;
    }
}

std::shared_ptr<Asset> LoadPng(const std::string& path, const std::string&) { return Texture2D::LoadPNG(path); }

// The font object is built first and then asked whether it is usable; an unusable one is dropped
// and null returned.
std::shared_ptr<Asset> LoadFontFile(const std::string& path, const std::string&) {
    auto font = std::make_shared<Font>(path);
    return font->valid() ? font : nullptr;
}

// {"family": "IPAGothic"}: a font found through fontconfig.
std::shared_ptr<Asset> LoadFontByFamily(const std::string& path, const std::string&) {
    nlohmann::json doc;
    if (!ParseObject(path, doc)) return nullptr;
    std::string family = doc.value("family", std::string());
    std::string file = Font::FindFile(family);
    // Unlike a bad font file, an unknown family is not a failure: the error is logged and the
    // caller still gets a font to draw with.
    if (file.empty()) {
        Log::Error(path + ": no installed font matches '" + family + "'; using the default font");
        return Font::Default();
    }
    return std::make_shared<Font>(file);
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<ParticleSystem>();
}

// The flag is static, so calls after the first do nothing, whichever runtime makes them.
// RegisterRenderComponents has no such flag because it fills the registry it is given.
void RegisterRenderAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    // The template argument is the asset type that a suffix yields. Several suffixes may share one
    // type: two lead to Texture2D and three to Font.
    Resources::RegisterLoader<Material>(".material.json", LoadMaterial);
    Resources::RegisterLoader<Mesh>(".mesh.json", LoadMesh);
    Resources::RegisterLoader<Texture2D>(".png", LoadPng);
    Resources::RegisterLoader<Texture2D>(".texture.json", LoadProceduralTexture);
    Resources::RegisterLoader<Font>(".ttf", LoadFontFile);
    Resources::RegisterLoader<Font>(".otf", LoadFontFile);
    Resources::RegisterLoader<Font>(".font.json", LoadFontByFamily);
}

}  // namespace engine
