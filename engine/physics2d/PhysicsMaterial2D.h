#pragma once
// Friction and bounciness shared by the 2D colliders that name it (directly or through their
// rigid body). Changing a value reaches every collider that uses it at the next physics step.
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class PhysicsMaterial2D : public Asset {
public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    explicit PhysicsMaterial2D(float friction = kDefaultFriction, float bounciness = kDefaultBounciness);

    // Coulomb friction, 0 (ice) and up; Box2D mixes two as the square root of their product.
    float friction() const { return friction_; }
    void set_friction(float value);
    // Restitution, 0 (no bounce) to 1 (elastic); the larger of two touching colliders wins.
    float bounciness() const { return bounciness_; }
    void set_bounciness(float value);
    // Grows on every change, so colliders notice an edit of a shared material.
    int revision() const { return revision_; }

    // Reads a ".physicsMaterial2D.json" file: {"friction": 0.4, "bounciness": 0}. A file that
    // cannot be read gives one log line and the default material.
    static std::shared_ptr<Asset> LoadFile(const std::string& path, const std::string& name);

private:
    float friction_;
    float bounciness_;
    int revision_ = 0;
};

}  // namespace engine
