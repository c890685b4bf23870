#pragma once
// A number ball: a 2D body showing 2 to 2048 with eyes that watch another ball. Two balls that
// touch merge into one of the next number; a ball that falls into the dead zone or touches a
// trap dies. Each ball merges or dies at most once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DelegateDefine.h"
#include "game/core/Define.h"
#include "game/core/IStageObject.h"
#include "game/stage/BallBody.h"
#include "game/stage/BallEye.h"

namespace App::Vorro {

class Ball : public engine::Component, public IStageObject {
    VORRO_COMPONENT_NS(Ball, "App.Vorro")

public:
    enum class kStatus { None = 0, Combine = 1, Dead = 2 };
    using delegateOnDead = engine::Event<App::Core::Define::kDead>;

    App::Core::DelegateDefine::Delegate DelegateOnCombine;  // only on the ball that carries out the merge
    delegateOnDead DelegateOnDead;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool CanCombine() const { return _status == kStatus::None; }
    engine::Transform* LookTarget() const { return _LookTarget.get(); }
    engine::Vector2 Velocity() const;
    kStatus status() const { return _status; }
    App::Core::Define::kBall type() const { return _type; }

    void SetType(App::Core::Define::kBall type);
    void SetEyeTargets(const std::vector<engine::Ref<engine::Transform>>& targets);
    void PlayStart() override;
    void Dead(App::Core::Define::kDead dead);
    void Charred();
    void Blood();
    // Makes the merged ball at `position` and removes this one.
    void Combine(engine::Vector3 position);
    // The hop of a freshly merged ball.
    void Appear();

private:
    // A trap on `other` acts on this ball, which then dies the trap's way.
    void HitTrap(engine::Entik* other);

    engine::Ref<BallBody> _body;
    std::vector<engine::Ref<BallEye>> _eyes;
    engine::Ref<engine::Entik> _faceNormal;
    engine::Ref<engine::Entik> _faceDead;
    engine::Ref<engine::Transform> _LookTarget;
    std::vector<engine::Ref<engine::ParticleSystem>> _appearParticles;
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    App::Core::Define::kBall _type = App::Core::Define::kBall::Ball2;
    kStatus _status = kStatus::None;
};

}  // namespace App::Vorro
