#pragma once
// A pooled bullet: placed at the muzzle and aimed, it flies straight along its facing at
// moveSpeed units per game second until it strikes the arena ("platform") or a fighter, whose
// part sends it back to the pool. A bullet that meets nothing goes back after
// maxFlightSeconds, so the pool never runs dry for good.
//
// With a body (gravity-free, continuous) the flight is the body's velocity, so the physics sweep
// stops a fast bullet at thin parts and walls instead of letting it jump through them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Rigidbody2D;
}

class BulletPistol : public engine::Component {
    ENGINE_COMPONENT(BulletPistol)
public:
    void reflect(engine::Fields& f) override;
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider2D& other) override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    /// Places the bullet at `pos`, turns it to face `direction` and starts its flight.
    void SetOnStart(engine::Vec3 pos, engine::Vec3 direction);

    float moveSpeed = 0;
    bool shooted = false;
    /// Game seconds a flight may last before the bullet returns to the pool unspent.
    float maxFlightSeconds = 4;
    /// Kind of the firearm that fired it ("PISTOL", "MAC10"), for the match's blow counts.
    std::string firedBy;

private:
    engine::Ref<engine::Rigidbody2D> m_body;
    float m_flight = 0;
};
