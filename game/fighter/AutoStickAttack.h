#pragma once
// On a held weapon's reach trigger: the weapon lunges at an opponent's reach zone that enters it.
#include "engine/core/Component.h"

#include <string>

class StickWeaponScript;

class AutoStickAttack : public engine::Component {
    ENGINE_COMPONENT(AutoStickAttack)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void onTriggerEnter(engine::Collider2D& other) override;

    engine::Ref<StickWeaponScript> stick; ///< the weapon, on this object or an ancestor
    std::string tagg;                     ///< the reach-zone tag the weapon reacts to
};
