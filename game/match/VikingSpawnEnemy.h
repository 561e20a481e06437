#pragma once
// The wave spawner of levels that go on with pooled enemies: once the placed enemies are dead,
// each further death brings in the next pooled enemy at the spawn point farthest from the
// player, and the death after the last one wins the level.
#include "game/match/EnemySpawnPool.h"

class VikingSpawnEnemy : public EnemySpawnPool {
    ENGINE_COMPONENT(VikingSpawnEnemy)
public:
    static inline engine::Ref<VikingSpawnEnemy> Instance;

    void awake() override;
    void start() override;

    /// Brings the next pooled enemy, or declares the win when the pool is used up.
    void _GetEnemy(engine::Vec3 pos);
};
