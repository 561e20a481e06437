#pragma once
// Game speed, slow motion and zoom. A placeholder: it counts the requests fighters make and
// leaves the time scale alone.
#include "engine/core/Component.h"

class SlowMotionScript : public engine::Component {
    ENGINE_COMPONENT(SlowMotionScript)
public:
    static inline engine::Ref<SlowMotionScript> Instance;

    /// A short slow motion for a hit.
    void _SlowOnHit() { ++hitCalls; }
    /// Stretches the running slow motion for a death.
    void _slowOnDeath() { ++deathCalls; }

    bool camstart = false; ///< the opening camera zoom is running

    int hitCalls = 0;   ///< hit slow motions asked for
    int deathCalls = 0; ///< death slow motions asked for
};
