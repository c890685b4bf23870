/*
 * Carries a ball from hanging still, through play, to a merge or a death. Collision and trigger
 * callbacks choose the ending, and _status gates them: the handlers and Dead act only while it is
 * None. A merge clones this ball, raises the clone's number and removes both touching balls. A
 * death stops the eyes, plays the effect for its kind and reports through DelegateOnDead. Number
 * and colour are handed to BallBody, gaze to the BallEye parts.
 */
#include "game/stage/Ball.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/core/Trace.h"
#include "game/core/ITrap.h"
#include "game/core/InspectorData.h"
#include "game/stage/Charred.h"

namespace App::Vorro {

using App::Core::Define;
using engine::Vector2;
using engine::Vector3;

// _rigidbody, _type and _status are not reflected: Awake looks up the body, and the other two
// change through SetType, merging and dying.
void Ball::Reflect(engine::Reflector& r) {
    r("_body", _body);
    r("_eyes", _eyes);
    r("_faceNormal", _faceNormal);
    r("_faceDead", _faceDead);
    r("_LookTarget", _LookTarget);
    r("_appearParticles", _appearParticles);
}

void Ball::Awake() {
    // Hangs still until the first stroke ends.
    _rigidbody = GetComponent<engine::Rigidbody2D>();
    if (_rigidbody) _rigidbody->set_isKinematic(true);
    if (_faceDead) _faceDead->SetActive(false);
    if (_faceNormal) _faceNormal->SetActive(true);
}

Vector2 Ball::Velocity() const { return _rigidbody ? _rigidbody->velocity() : Vector2::zero(); }

void Ball::SetType(Define::kBall type) {
    _type = type;
    if (_body) _body->SetType(type);
}

void Ball::SetEyeTargets(const std::vector<engine::Ref<engine::Transform>>& targets) {
    for (auto& eye : _eyes) {
        if (!eye) continue;
        // StartLook picks from the stored list, so the list has to be handed over first.
        eye->SetLookTarget(targets);
        eye->StartLook();
    }
}

void Ball::PlayStart() {
    if (_rigidbody) _rigidbody->set_isKinematic(false);
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (_status != kStatus::None) return;
    engine::Entik* other = collision.entik();
    if (!other) return;
    if (other->CompareTag(InspectorData::Tag::Ball)) {
        Ball* partner = other->GetComponent<Ball>();
        // Both balls can get a callback for the same contact. The first to run ends with its own
        // status at Combine, so the partner's call then stops here and one contact gives one
        // product.
        if (!partner || partner->_status != kStatus::None) return;
        Vector3 p = transform()->position();
        Vector3 q = other->transform()->position();
        // Halfway between the two centres: x values of 2 and 6 give 4.
        Combine(p + (q - p) * 0.5f);
        engine::Object::Destroy(other);
    } else if (other->CompareTag(InspectorData::Tag::Trap)) {
        HitTrap(other);
    }
}

void Ball::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_status != kStatus::None) return;
    engine::Entik* e = other.entik();
    if (e->CompareTag(InspectorData::Tag::DeadLine)) Dead(Define::kDead::Fall);
    else if (e->CompareTag(InspectorData::Tag::Trap)) HitTrap(e);
}

void Ball::HitTrap(engine::Entik* other) {
    ITrap* trap = other->GetComponent<ITrap>();
    if (!trap) return;
    // The trap acts while the ball's status is still None; Dead changes it only afterwards, with
    // the kind the trap reports.
    trap->Action(entik());
    Dead(trap->DeadType());
}

void Ball::Combine(Vector3 position) {
    for (auto& eye : _eyes)
        if (eye) eye->StopLook();
    engine::Transform* parent = transform()->parent();
    Ball* product = engine::Instantiate(this, parent);
    if (product) {
        engine::Transform* t = product->transform();
        t->set_position(position);
        t->set_rotation(engine::Quaternion::identity());
        t->set_localScale(t->localScale() * 1.5f);
        product->_status = kStatus::Combine;
        product->SetType(static_cast<Define::kBall>(static_cast<int>(_type) + 1));
        product->Appear();
        engine::Trace::Write("merge", {{"number", Define::BallNumber(product->_type)}});
    }
    if (DelegateOnCombine) DelegateOnCombine();
    _status = kStatus::Combine;
    engine::Object::Destroy(entik());
}

void Ball::Appear() {
    // The body must stop being kinematic first, since a kinematic body does not respond to forces.
    // Clearing the velocity then makes the hop start from rest: at mass 1 the impulse gives 5
    // units per second upward.
    PlayStart();
    if (_rigidbody) {
        _rigidbody->set_freezeRotation(true);
        _rigidbody->set_velocity(Vector2::zero());
        _rigidbody->AddForce(Vector2::up() * 5.0f, engine::ForceMode2D::Impulse);
    }
    for (auto& particles : _appearParticles)
        if (particles) particles->Play();
    if (_body) _body->Appear();
}

void Ball::Dead(Define::kDead dead) {
    if (_status != kStatus::None) return;
    // Set before the effects and the delegate, so a repeated Dead call returns at once and
    // listeners already see the ball as Dead.
    _status = kStatus::Dead;
    for (auto& eye : _eyes)
        if (eye) eye->StopLook();
    // Fall matches neither branch, so a falling ball keeps its motion and its normal face.
    if (dead == Define::kDead::Blood) Blood();
    else if (dead == Define::kDead::Charred) Charred();
    engine::Trace::Write("death", {{"kind", engine::EnumNames<Define::kDead>::names[static_cast<int>(dead)]}});
    if (DelegateOnDead) DelegateOnDead(dead);
}

// Unlike Blood, this leaves the body non-kinematic: its motion is cleared once, but gravity and
// contacts can still move it.
void Ball::Charred() {
    if (_rigidbody) {
        _rigidbody->set_velocity(Vector2::zero());
        _rigidbody->set_angularVelocity(0.0f);
    }
    if (auto* charred = GetComponentInChildren<App::Core::Charred>()) charred->Execute();
    if (_faceDead) _faceDead->SetActive(true);
    if (_faceNormal) _faceNormal->SetActive(false);
}

void Ball::Blood() {
    if (_body) _body->Blood();
    if (_rigidbody) {
        _rigidbody->set_velocity(Vector2::zero());
        _rigidbody->set_angularVelocity(0.0f);
        _rigidbody->set_isKinematic(true);
    }
    if (_faceDead) _faceDead->SetActive(true);
    if (_faceNormal) _faceNormal->SetActive(false);
}

}  // namespace App::Vorro
