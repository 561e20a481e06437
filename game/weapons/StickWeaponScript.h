#pragma once
// A held weapon. A placeholder: it has the fields the contact rules and the weapon lunge read and
// counts their calls; it neither holds, colours, recoils nor lunges.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class StickWeaponScript : public engine::Component {
    ENGINE_COMPONENT(StickWeaponScript)
public:
    bool used = false;      ///< held in a hand
    bool blockdame = false; ///< the weapon's contact lock runs
    bool ofPlayer = false;  ///< held by the player's side
    bool attacked = false;  ///< the weapon's lunge lock runs

    int attackCalls = 0; ///< lunges asked for so far
    int recoilCalls = 0; ///< recoils asked for so far

    /// Recoil of the weapon away from what it struck.
    void addFoce_(engine::Vec2 /*direction*/) { ++recoilCalls; }
    /// Re-arms the weapon's contact lock after a hit.
    void resetBlockDame() {}
    /// The weapon lunges along `direction` from `pos`.
    void attack_Stick(engine::Vec2 /*direction*/, engine::Vec2 /*pos*/) { ++attackCalls; }
};
