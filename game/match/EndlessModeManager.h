#pragma once
// The endless mode: every killed enemy is replaced one real second later by a pooled enemy at
// the spawn point farthest from the player, and the HUD counts the kills. When the pool is
// spent its slots are filled again with fresh copies, so the run goes on for as long as the
// player lives.
#include "game/match/EnemySpawnPool.h"

class EnemiesManager;

class EndlessModeManager : public EnemySpawnPool {
    ENGINE_COMPONENT(EndlessModeManager)
public:
    static inline engine::Ref<EndlessModeManager> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void start() override;

    engine::Ref<EnemiesManager> enemiesMan; ///< not used

    /// A death asks for its replacement, relative to the player's position.
    void _GetEnemy(engine::Vec3 pos);
};
