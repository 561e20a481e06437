#pragma once
// The endless-mode spawner. A placeholder: it counts the spawn calls an endless enemy's death
// makes and spawns nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EndlessModeManager : public engine::Component {
    ENGINE_COMPONENT(EndlessModeManager)
public:
    static inline engine::Ref<EndlessModeManager> Instance;

    /// Spawns the next enemy relative to the player's centre point at `position`.
    void _GetEnemy(engine::Vec3 /*position*/) { ++spawnCalls; }
    int spawnCalls = 0; ///< enemies asked for so far
};
