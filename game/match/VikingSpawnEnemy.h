#pragma once
// The wave spawner of levels that go on with pooled enemies. A placeholder: it takes the call the
// enemy roster makes when the placed enemies are all dead and spawns nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class VikingSpawnEnemy : public engine::Component {
    ENGINE_COMPONENT(VikingSpawnEnemy)
public:
    static inline engine::Ref<VikingSpawnEnemy> Instance_;

    /// Brings the next pooled enemy at the spawn point farthest from `playerPosition`.
    void _GetEnemy(engine::Vec3 /*playerPosition*/) {}
};
