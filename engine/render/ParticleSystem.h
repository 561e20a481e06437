#pragma once
// A simple particle emitter. Particles live in world space: once emitted they keep moving even
// if the emitter moves. Everything runs on game time (Time::deltaTime), so effects freeze at
// time scale 0 and slow down in slow motion. Random values come from engine::Random, so a seed
// reproduces the effect.
//
// A play() emits `burstCount` particles at once, then `rateOverTime` per second for `duration`
// seconds (for ever when `looping`). Each particle leaves the emitter along its object's up
// direction turned by a random angle within ±spreadAngle/2, at `startSpeed`, falls by `gravity`,
// and over its lifetime grows from `startSize` to `endSize` and blends from `startColor` to `endColor`.
// The system is stopped when it no longer emits and its last particle has died.
#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;
    void reflect(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // ---- settings ----
    /// Starts playing each time the component is enabled on an active object.
    bool playOnAwake = true;
    bool looping = false;
    /// Seconds of emission per play (game seconds).
    float duration = 1.f;
    /// Particles emitted at once when play() starts.
    int burstCount = 10;
    /// Particles per game second while emitting.
    float rateOverTime = 0.f;
    /// Live particles at most; emission beyond it is dropped.
    int maxParticles = 1000;
    /// The most particles one system holds, and the largest burst.
    static constexpr int kMaxParticles = 10000;
    /// Game seconds a particle lives; `lifetimeVariation` (0..1) shortens it by up to that fraction.
    float startLifetime = 0.5f;
    float lifetimeVariation = 0.f;
    /// World units per second; `speedVariation` (0..1) slows it by up to that fraction.
    float startSpeed = 5.f;
    float speedVariation = 0.f;
    /// Full opening angle of the emission cone in degrees (360 = every direction).
    float spreadAngle = 360.f;
    /// Diameter in world units at birth and at death.
    float startSize = 0.2f;
    float endSize = 0.f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    /// Downward acceleration in world units per second².
    float gravity = 0.f;
    SpriteShape shape = SpriteShape::Circle;
    /// Image per particle instead of the shape (nullptr = the shape).
    SpritePtr sprite;
    int sortingOrder = 0;

    // ---- control ----
    /// Starts (or restarts) emission: the burst now, then the rate. Live particles are kept.
    void play();
    /// Stops emitting; live particles play out.
    void stop();
    /// Removes every live particle at once (emission state unchanged).
    void clear();
    /// Not emitting and no particle alive.
    bool isStopped() const { return !m_run.emitting && m_run.particles.empty(); }
    bool isEmitting() const { return m_run.emitting; }
    /// Emits `count` particles now (capped by maxParticles).
    void emit(int count);
    /// Advances the system by `dt` game seconds (update() calls it with Time::deltaTime).
    void simulate(float dt);

    struct Particle {
        Vec2 position; ///< world units
        Vec2 velocity; ///< world units per second
        float age = 0;
        float lifetime = 1;
        float rotation = 0; ///< degrees
    };
    const std::vector<Particle>& particles() const { return m_run.particles; }
    int particleCount() const { return static_cast<int>(m_run.particles.size()); }
    /// Size (world units) and colour of a particle at its current age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    /// Every enabled particle system on an active object (unordered).
    static const std::vector<ParticleSystem*>& all();

private:
    /// Live state; a copy (instantiate) starts without particles and not playing.
    struct Runtime {
        std::vector<Particle> particles;
        bool emitting = false;
        float elapsed = 0;  ///< game seconds since play()
        float emitDebt = 0; ///< fractional particles owed by the rate
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };
    Runtime m_run;
    template <class T> friend void detail::registryAdd(std::vector<T*>&, T*);
    template <class T> friend void detail::registryRemove(std::vector<T*>&, T*);
    detail::RegistrySlot m_slot;
};

} // namespace engine
