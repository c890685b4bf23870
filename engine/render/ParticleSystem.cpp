/*
 * Turns elapsed time into moving particles and camera-facing quads. Update hands the frame time to
 * Simulate, which first ages, moves and removes the living particles, then cuts the elapsed time
 * into windows of the current cycle. Emission converts each window into a number of EmitOne calls,
 * from the rate and from bursts. Draw and bounds read the resulting list, converting positions to
 * world space when the simulation is local.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Entik.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
// Bounds the catch-up loop in Simulate when one step spans very many short cycles.
constexpr int kMaxCyclesPerUpdate = 64;
}  // namespace

void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("duration", duration);
    r("looping", looping);
    r("playOnAwake", playOnAwake);
    r("startDelay", startDelay);
    r("startLifetime", startLifetime);
    r("startLifetimeMax", startLifetimeMax);
    r("startSpeed", startSpeed);
    r("startSpeedMax", startSpeedMax);
    r("startSize", startSize);
    r("startSizeMax", startSizeMax);
    r("startColor", startColor);
    r("startColorMax", startColorMax);
    r("randomStartColor", randomStartColor);
    r("randomRotation", randomRotation);
    r("gravityModifier", gravityModifier);
    r("simulationSpace", simulationSpace);
    r("maxParticles", maxParticles);
    r("rateOverTime", rateOverTime);
    r("bursts", bursts);
    r("shapeType", shapeType);
    r("shapeAngle", shapeAngle);
    r("shapeRadius", shapeRadius);
    r("endColor", endColor);
    r("endSize", endSize);
    r("randomSeed", randomSeed);
}

// With children, f is not called on this system directly: the component search has to return it
// too.
template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : entik()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// Seeds itself on first use. Play does not reseed, so a replay continues the sequence.
float ParticleSystem::Random01() {
    if (rng_ == 0) {
        uint64_t seed = randomSeed ? randomSeed : static_cast<uint64_t>(GetInstanceID()) * 0x9E3779B97F4A7C15ull;
        // A zero state would stay zero through every shift and xor, hence the nonzero fallback.
        rng_ = seed ? seed : 0x2545F4914F6CDD1Dull;
    }
    // xorshift64*: the system's own sequence, so particles never disturb the game's Random.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t v = rng_ * 0x2545F4914F6CDD1Dull;
    // Keeps the top 24 bits and divides by 2^24. A float holds 24 bits exactly, so the result
    // cannot round up to 1.
    return static_cast<float>((v >> 40) * (1.0 / 16777216.0));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake && !playing_) Play(false);
}

// Resumes a paused system where it was, leaves a playing one alone, and otherwise restarts the
// clock. A one-shot system counts as playing until its last particle dies, so Play does nothing
// before then.
void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0.0f;
        p.rateCarry_ = 0.0f;
    });
}

// With StopEmitting the remaining particles live on, since Simulate moves them before it looks at
// playing_. Clearing paused_ matters for that: a paused system would leave them frozen.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        p.emitting_ = false;
        p.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Keeps the rule that a paused system is also a playing one, which Play relies on when it
        // resumes.
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// At the cap the particle is dropped, not queued. The order of random draws below is part of the
// result: adding or moving one changes every later particle of a given seed.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Vector3 pos, dir{0, 0, 1};
    switch (shapeType) {
        case ParticleSystemShapeType::None:
            break;
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            // Uniform direction, uniform volume.
            float z = Range(-1, 1);
            float a = Range(0, 2 * Mathf::PI);
            // Equal steps in height cover equal areas of a sphere, so a uniform z gives a uniform
            // direction. s is the ring's radius at that height: z = 0.6 gives 0.8.
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {s * std::cos(a), s * std::sin(a), z};
            if (shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
            // Volume grows with the cube of the radius, so a draw of 0.125 must land at half the
            // radius.
            pos = dir * (shapeRadius * std::cbrt(Random01()));
            break;
        }
        case ParticleSystemShapeType::Cone: {
            // From a disc across the local z axis, leaning outward with the distance from the axis.
            float a = Range(0, 2 * Mathf::PI);
            // Area grows with the square of the radius: a draw of 0.25 lands at half the radius.
            float r = std::sqrt(Random01());
            Vector3 radial{std::cos(a), std::sin(a), 0};
            pos = radial * (r * shapeRadius);
            // At the rim (r = 1) the direction leans by the full shapeAngle. At 45 degrees and r =
            // 0.5 the lean is 0.5, about 27 degrees. The clamp stays clear of 90, where the
            // tangent blows up.
            float lean = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad) * r;
            dir = (Vector3{0, 0, 1} + radial * lean).normalized();
            break;
        }
    }
    Particle p;
    // A maximum not above its start value, such as the default -1, means a fixed value and uses no
    // random number.
    p.lifetime = std::max(0.001f, Between(startLifetime, startLifetimeMax));
    float speed = Between(startSpeed, startSpeedMax);
    p.size = Between(startSize, startSizeMax);
    p.color = randomStartColor ? Color::Lerp(startColor, startColorMax, Random01()) : startColor;
    p.rotation = randomRotation ? Range(0, 360) : 0.0f;
    // World particles are converted once, at birth, so later moves of the transform leave them
    // behind. Local ones are converted on drawing and follow it.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emission(float from, float to) {
    if (to <= from && !(from == 0.0f && to == 0.0f)) return;
    // The fraction carries over between calls: a rate of 10 with steps of 0.016 s adds 0.16 each
    // time, so the seventh step emits one particle and keeps 0.12.
    rateCarry_ += std::max(0.0f, rateOverTime) * (to - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    for (const auto& b : bursts) {
        int cycles = b.cycles > 0 ? b.cycles : std::numeric_limits<int>::max();
        // The minimum keeps t advancing when a burst repeats without a limit, so the loop reaches
        // its break.
        float interval = std::max(0.0001f, b.interval);
        for (int c = 0; c < cycles; ++c) {
            float t = b.time + c * interval;
            if (t >= to || t > duration) break;
            // The window includes from but not to, so a burst at 0.5 fires in the window 0.5 to 1
            // and not also in 0 to 0.5.
            if (t >= from) Emit(b.count);
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt < 0) return;
    // Ageing and motion of the living particles.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Gravity points down in the world, but local velocities are in the transform's axes.
    // Converting it on each step keeps it pointing down while the transform turns.
    if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0)
        gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position: from rest, with a modifier of 1, a 0.1 s step gives
        // -0.981 and moves the particle by -0.0981 at once.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Done before emission, so expired particles free their places under maxParticles within the
    // same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!playing_) return;
    // Times are measured from the end of the delay and are negative during it. With a delay of 1,
    // a step from 0.9 to 1.1 emits only for 0 to 0.1.
    float before = time_ - startDelay;
    time_ += dt;
    float after = time_ - startDelay;
    if (emitting_ && after >= 0) {
        float from = std::max(0.0f, before);
        if (before < 0 && after >= 0) from = 0.0f;
        int guard = 0;
        // Each pass finishes one cycle. With a duration of 5, a step from 4.9 to 5.1 emits for 4.9
        // to 5, winds time_ back by 5, and leaves 0 to 0.1 for the call after the loop. The start
        // delay is not repeated.
        while (after >= duration && emitting_ && guard++ < kMaxCyclesPerUpdate) {
            Emission(from, duration);
            if (!looping || duration <= 0) {
                emitting_ = false;
                break;
            }
            time_ -= duration;
            after -= duration;
            from = 0.0f;
        }
        if (emitting_ && after < duration) Emission(from, after);
    }
    // Emission stays on during the start delay, so an empty system that is still waiting is not
    // ended here.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
    Vector3 origin = transform()->position();
    // Starts from the transform's position, which is therefore included even when there are no
    // particles.
    Bounds b(origin, {});
    bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    for (const auto& p : particles_) b.Encapsulate(world ? p.position : transform()->TransformPoint(p.position));
    return b;
}

void ParticleSystem::Draw(CameraPass& pass) {
    if (particles_.empty()) return;
    quads_.clear();
    bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Vector3 s = transform()->lossyScale();
    // A quad has a single size, so the largest axis scale is used: (1, -3, 2) gives 3.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    for (const auto& p : particles_) {
        float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
        WorldQuad q;
        q.center = world ? p.position : toWorld.MultiplyPoint3x4(p.position);
        // The factor runs from 1 at birth to endSize at death: with endSize 3 it is 2 at half
        // life.
        q.size = p.size * Mathf::LerpUnclamped(1.0f, endSize, t) * scale;
        q.rotationDeg = p.rotation;
        q.color = p.color * Color::Lerp(Color::white(), endColor, t);
        quads_.push_back(q);
    }
    pass.AddQuads(quads_, sharedMaterial().get(), sortingOrder_);
}

}  // namespace engine
