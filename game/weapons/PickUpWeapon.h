#pragma once
// A limb's weapon holder. So far only what a dying part asks of it.
#include "engine/core/Component.h"

class PickUpWeapon : public engine::Component {
    ENGINE_COMPONENT(PickUpWeapon)
public:
    bool picked = false; ///< a weapon is held

    /// Drops the held weapon.
    void _freeWeapon() {}
};
