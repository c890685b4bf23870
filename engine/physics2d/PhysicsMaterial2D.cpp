/*
 * Checks friction and bounciness as they arrive from a setter or a JSON file. A setter refuses a
 * bad value and leaves the old one in place, while the loader swaps it for that key's default, so
 * one bad key does not spoil the other. Setters advance the revision; loading fills the fields
 * directly and leaves it at 0.
 */
#include "engine/physics2d/PhysicsMaterial2D.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A non-negative finite value, or `fallback` with a log line naming the file and key.
float ReadNonNegative(const nlohmann::json& doc, const char* key, float fallback, const std::string& path) {
    auto it = doc.find(key);
    // A missing key falls back silently, so a file may set just one of the two values.
    if (it == doc.end()) return fallback;
    // The type test has to come first, since get<double>() throws on a string such as "0.4".
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
        Log::Error(path + ": \"" + key + "\" must be a number of at least 0; using " + std::to_string(fallback));
        return fallback;
    }
    return it->get<float>();
}

}  // namespace

PhysicsMaterial2D::PhysicsMaterial2D(float friction, float bounciness) : friction_(friction), bounciness_(bounciness) {}

void PhysicsMaterial2D::set_friction(float value) {
    // NaN would pass a plain value < 0 test, so the finite check has to catch it.
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error("PhysicsMaterial2D '" + name() + "': friction must be at least 0; kept " + std::to_string(friction_));
        return;
    }
    friction_ = value;
    // Reached only for an accepted value, even one equal to the old.
    ++revision_;
}

void PhysicsMaterial2D::set_bounciness(float value) {
    if (!std::isfinite(value) || value < 0.0f) {
        Log::Error("PhysicsMaterial2D '" + name() + "': bounciness must be at least 0; kept " +
                   std::to_string(bounciness_));
        return;
    }
    bounciness_ = value;
    ++revision_;
}

std::shared_ptr<Asset> PhysicsMaterial2D::LoadFile(const std::string& path, const std::string&) {
    auto material = std::make_shared<PhysicsMaterial2D>();
    std::ifstream in(path, std::ios::binary);
    // Each early return below hands back this default-built material, not null.
    if (!in) {
        Log::Error(path + ": cannot open the physics material; using friction 0.4, bounciness 0");
        return material;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = JsonText::Parse(text.str(), error);
    if (!parsed) {
        Log::Error(path + ": " + error + "; using friction 0.4, bounciness 0");
        return material;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        Log::Error(path + ": expected an object with \"friction\" and \"bounciness\"; using the defaults");
        return material;
    }
    material->friction_ = ReadNonNegative(doc, "friction", kDefaultFriction, path);
    material->bounciness_ = ReadNonNegative(doc, "bounciness", kDefaultBounciness, path);
    return material;
}

}  // namespace engine
