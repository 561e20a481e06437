#include "game/weapons/BulletPistol.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/match/MatchStats.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(BulletPistol)

void BulletPistol::reflect(engine::Fields& f) {
    f("moveSpeed", moveSpeed);
    f("maxFlightSeconds", maxFlightSeconds);
}

void BulletPistol::awake() {
    m_body = getComponent<engine::Rigidbody2D>();
}

void BulletPistol::SetOnStart(engine::Vec3 pos, engine::Vec3 direction) {
    transform().setPosition(pos);
    transform().setRotation(std::atan2(direction.y, direction.x) * 180.f / 3.1415927f);
    shooted = true;
    m_flight = 0;
    if (engine::Rigidbody2D* rb = m_body.get()) {
        rb->setPosition(pos.xy());
        rb->setRotation(transform().rotation());
        rb->setAngularVelocity(0);
        rb->setVelocity(transform().right() * moveSpeed);
    }
}

void BulletPistol::fixedUpdate() {
    // Straight on at its speed, whatever it brushed past.
    if (engine::Rigidbody2D* rb = m_body.get(); rb && shooted)
        rb->setVelocity(transform().right() * moveSpeed);
}

void BulletPistol::update() {
    if (!shooted) return;
    if (!m_body)
        transform().setPosition(transform().position() +
                                engine::Vec3{transform().right() * (moveSpeed * engine::Time::deltaTime), 0});
    m_flight += engine::Time::deltaTime;
    if (m_flight > maxFlightSeconds) gameObject().setActive(false);
}

void BulletPistol::onDisable() {
    if (shooted && !gameObject().isDestroyRequested()) ++MatchStats::bulletsReturned;
    shooted = false;
}

void BulletPistol::onTriggerEnter(engine::Collider2D& other) {
    if (shooted && other.gameObject().compareTag("platform")) gameObject().setActive(false);
}

void BulletPistol::onCollisionEnter(const engine::Collision2D& collision) {
    // The bullet is solid so that the physics sweep stops it; the arena, or anything else that
    // is not a fighter's part, spends it. A part decides for itself (a shielded part leaves the
    // bullet in play).
    const engine::GameObject* o = collision.gameObject;
    if (!shooted || !o || o->getComponent<SwapColorOnHit>()) return;
    gameObject().setActive(false);
}
