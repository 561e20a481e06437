#pragma once
// On each hand part of a fighter: a free weapon that touches the hand is taken into it at once.
// The hand holds it until the fighter dies or the weapon comes loose, and takes a new weapon 2
// real seconds after that. There is no pick-up or drop button: contact picks up, death drops.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <string>

namespace engine {
class Rigidbody2D;
}
class StickWeaponScript;
class MovementScript;
class HealthScript;
class SwapColorOnHit;

class PickUpWeapon : public engine::Component {
    ENGINE_COMPONENT(PickUpWeapon)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void lateUpdate() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;
    void onCollisionStay(const engine::Collision2D& collision) override;

    /// Drops the held weapon now (the fighter died).
    void _freeWeapon();
    /// Frees the hand 2 real seconds from now, if it holds or held a weapon.
    void resetPickUp();
    /// Shows the weapon-point trigger for 0.5 real seconds.
    void check_();

    bool picked = false; ///< holds a weapon, or has not been freed yet after losing one
    engine::Ref<StickWeaponScript> stickWeapon; ///< the weapon the hand holds
    engine::Ref<engine::Rigidbody2D> rg2d;
    engine::Ref<engine::Transform> pointWeapon; ///< where a picked weapon is placed
    std::string layerName;
    bool ofPlayer = false;
    engine::Ref<MovementScript> movement;
    engine::Ref<HealthScript> health;
    engine::Ref<SwapColorOnHit> swapColor;
    bool isLeft = false;
    engine::Ref<engine::GameObject> triggerFixWeapon;
    bool delayOff = false;

private:
    void tryPickUp(const engine::Collision2D& collision);
    engine::Routine delayCheck();
    engine::Routine delay_resetPickUp();

    /// Grows with every pick-up: a freeing wait that began before the latest pick-up leaves it be.
    uint32_t m_holdCount = 0;
};
