/*
 * Runs particle emitters: each live system keeps its own particles and adds them in bursts or at a
 * steady rate. Enabled systems sit in one shared list, which all() exposes. play() resets the run
 * state and sends the burst through emit(), the one place where particles are created; after that
 * update() passes each frame's time to simulate(), which ages and moves particles before emitting
 * new ones. Size and colour are not stored but worked out from a particle's age on request. The
 * update hook sleeps while there is nothing to do, so play() and emit() both wake it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/CountLimit.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<ParticleSystem*>& systems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
} // namespace

// Also removes the pointer here, so the shared list cannot keep a destroyed system.
ParticleSystem::~ParticleSystem() {
    detail::registryRemove(systems(), this);
}

void ParticleSystem::reflect(Fields& f) {
    f("playOnAwake", playOnAwake);
    f("looping", looping);
    f("duration", duration);
    f("burstCount", burstCount);
    f.range("burstCount", 0, kMaxParticles);
    f("rateOverTime", rateOverTime);
    f.range("rateOverTime", 0, 1e6);
    f("maxParticles", maxParticles);
    f.range("maxParticles", 0, kMaxParticles);
    f("startLifetime", startLifetime);
    f("lifetimeVariation", lifetimeVariation);
    f("startSpeed", startSpeed);
    f("speedVariation", speedVariation);
    f("spreadAngle", spreadAngle);
    f("startSize", startSize);
    f("endSize", endSize);
    f("startColor", startColor);
    f("endColor", endColor);
    f("gravity", gravity);
    f("shape", shape);
    f("sprite", sprite);
    f("sortingOrder", sortingOrder);
}

void ParticleSystem::onEnable() {
    detail::registryAdd(systems(), this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    detail::registryRemove(systems(), this);
}

const std::vector<ParticleSystem*>& ParticleSystem::all() {
    return systems();
}

// Restarts the emission clock but leaves living particles alone. It wakes the hook itself because
// emit() returns before doing so when burstCount is 0 or the system is full.
void ParticleSystem::play() {
    wakeHook(kUpdate);
    m_run.emitting = true;
    m_run.elapsed = 0;
    m_run.emitDebt = 0;
    emit(burstCount);
    if (!looping && duration <= 0) m_run.emitting = false; // a pure burst
}

// Ends emission only; living particles play out their lifetimes.
void ParticleSystem::stop() {
    m_run.emitting = false;
}

void ParticleSystem::clear() {
    m_run.particles.clear();
}

void ParticleSystem::emit(int count) {
    if (maxParticles > kMaxParticles) maxParticles = limitCount(*this, "maxParticles", maxParticles, kMaxParticles);
    // Negative if maxParticles was lowered below the number alive; nothing is then emitted until
    // enough have died.
    const int room = std::max(0, maxParticles) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    wakeHook(kUpdate);
    const Vec2 origin = hasGameObject() ? transform().position().xy() : Vec2{};
    // Angles for cos and sin start at +x, so 90 degrees turns an unrotated object's direction to
    // +y.
    const float baseAngle = (hasGameObject() ? transform().rotation() : 0.f) + 90.f; // object's up
    const float spread = clampf(spreadAngle, 0.f, 360.f);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        const float angle = (baseAngle + Random::range(-spread * 0.5f, spread * 0.5f)) * kDeg2Rad;
        const float speed = startSpeed * (1.f - clampf(speedVariation, 0.f, 1.f) * Random::value());
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps lifetime above zero, since sizeOf() and colorOf() divide by it.
        p.lifetime =
            std::max(1e-3f, startLifetime * (1.f - clampf(lifetimeVariation, 0.f, 1.f) * Random::value()));
        p.rotation = angle * kRad2Deg - 90.f;
        m_run.particles.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // Written as a negation so that a NaN step is rejected too.
    if (!(dt > 0)) return;
    auto& ps = m_run.particles;
    // Age and move; dead particles are swapped out (draw order among particles does not matter).
    for (size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, so the particle moved into this slot is still aged this step.
            p = ps.back();
            ps.pop_back();
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!m_run.emitting) return;
    float emitTime = dt;
    m_run.elapsed += dt;
    if (!looping && m_run.elapsed >= duration) {
        // Only the time before the end counts: duration 1, elapsed 0.75 and dt 0.5 leave 0.25 to
        // emit in.
        emitTime -= m_run.elapsed - duration;
        m_run.emitting = false;
    }
    if (rateOverTime > 0 && emitTime > 0) {
        // Carries fractions between frames: 1.5 owed emits 1 and keeps 0.5, so another 1.5 then
        // emits 2.
        m_run.emitDebt += rateOverTime * emitTime;
        // More than the system holds is a full system: the count never overflows an int.
        const int cap = std::max(0, maxParticles);
        int n = cap;
        if (m_run.emitDebt < static_cast<float>(cap)) {
            n = static_cast<int>(m_run.emitDebt);
            m_run.emitDebt -= static_cast<float>(n);
        } else {
            m_run.emitDebt = 0;
        }
        emit(n);
    }
}

void ParticleSystem::update() {
    // Nothing alive and nothing to emit: asleep until played or emitted into again.
    if (m_run.particles.empty() && !m_run.emitting) {
        sleepHook(kUpdate);
        return;
    }
    simulate(Time::deltaTime);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    return lerpf(startSize, endSize, clampf(p.age / p.lifetime, 0.f, 1.f));
}

Color ParticleSystem::colorOf(const Particle& p) const {
    return lerpColor(startColor, endColor, clampf(p.age / p.lifetime, 0.f, 1.f));
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem)
