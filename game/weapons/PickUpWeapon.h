#pragma once
// A limb's weapon holder. A placeholder: it answers what a dying part asks of it and holds nothing.
#include "engine/core/Component.h"

class PickUpWeapon : public engine::Component {
    ENGINE_COMPONENT(PickUpWeapon)
public:
    bool picked = false; ///< a weapon is held

    /// Drops the held weapon.
    void _freeWeapon() {}
};
