/*
 * Tracks one distance along the track, turned round at both ends, and converts it to a world
 * position from where the object started; advance() runs from fixedUpdate() with a body and from
 * update() without one.
 */
#include "game/fighter/HazardPatrol.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(HazardPatrol)

void HazardPatrol::reflect(engine::Fields& f) {
    f("travel", travel);
    f("speed", speed);
}

void HazardPatrol::start() {
    const engine::Vec3 p = transform().position();
    m_start = {p.x, p.y};
}

engine::Vec2 HazardPatrol::advance(float dt) {
    const float length = std::sqrt(travel.x * travel.x + travel.y * travel.y);
    if (length <= 0 || !(speed > 0)) return {0, 0};
    // Overshoot is cut off at the end: with length 8, 7.96 plus a step of 0.08 becomes 8, and the
    // next step goes back.
    m_t += m_dir * speed * dt;
    if (m_t >= length) {
        m_t = length;
        m_dir = -1;
    } else if (m_t <= 0) {
        m_t = 0;
        m_dir = 1;
    }
    return {m_start.x + travel.x * m_t / length, m_start.y + travel.y * m_t / length};
}

void HazardPatrol::fixedUpdate() {
    engine::Rigidbody2D* rb = getComponent<engine::Rigidbody2D>();
    if (!rb) return;
    rb->movePosition(advance(engine::Time::fixedDeltaTime));
}

void HazardPatrol::update() {
    if (getComponent<engine::Rigidbody2D>()) return;
    const engine::Vec2 p = advance(engine::Time::deltaTime);
    transform().setPosition({p.x, p.y, transform().position().z});
}
