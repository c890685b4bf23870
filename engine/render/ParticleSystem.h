#pragma once
// Camera-facing particles: emitted at a rate and in bursts from a cone or sphere, with a
// lifetime, start speed, size and colour, gravity, and colour and size that change over each
// particle's life; simulated in world or local space on scaled game time. Play, Stop and
// Clear act on child systems too unless told otherwise.
#include <cstdint>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/render/CameraPass.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { None = 0, Sphere = 1, Hemisphere = 2, Cone = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

template <> struct EnumNames<ParticleSystemSimulationSpace> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"Local", "World"};
};
template <> struct EnumNames<ParticleSystemShapeType> {
    static constexpr int first = 0;
    static constexpr const char* names[] = {"None", "Sphere", "Hemisphere", "Cone"};
};

struct ParticleBurst {
    float time = 0.0f;    // seconds into the cycle
    int count = 10;
    int cycles = 1;       // 0 repeats for the whole cycle
    float interval = 0.01f;
    template <class R> void Reflect(R& r) {
        r("time", time);
        r("count", count);
        r("cycles", cycles);
        r("interval", interval);
    }
};

class ParticleSystem final : public Renderer {
    VORRO_COMPONENT(ParticleSystem)

public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        Color color;
        float size = 1;
        float rotation = 0;
        float age = 0;
        float lifetime = 1;
    };

    // Settings (scene fields of the same names).
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startLifetimeMax = -1.0f;  // above startLifetime: random between the two
    float startSpeed = 5.0f;
    float startSpeedMax = -1.0f;
    float startSize = 1.0f;
    float startSizeMax = -1.0f;
    Color startColor = Color::white();
    Color startColorMax = Color::white();
    bool randomStartColor = false;   // random between startColor and startColorMax
    bool randomRotation = false;
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeAngle = 25.0f;  // cone half-angle, degrees
    float shapeRadius = 1.0f;
    Color endColor = Color::white();  // multiplies the colour at the end of life
    float endSize = 1.0f;             // multiplies the size at the end of life
    uint32_t randomSeed = 0;          // 0: from the instance

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits this many particles now, playing or not.
    void Emit(int count);
    // Advances the simulation as a frame of `dt` seconds would.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    Bounds bounds() const override;
    void Draw(CameraPass& pass) override;

private:
    template <class F> void ForSelfAndChildren(bool withChildren, F&& f);
    void EmitOne();
    void Emission(float from, float to);
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }
    float Between(float value, float maxValue) { return maxValue > value ? Range(value, maxValue) : value; }

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool autoPlayed_ = false;
    float time_ = 0.0f;        // since Play, delay included
    float rateCarry_ = 0.0f;   // fractional particles owed by the rate
    uint64_t rng_ = 0;
    std::vector<WorldQuad> quads_;
};

}  // namespace engine
