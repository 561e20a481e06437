#pragma once
// What the two pooled-enemy spawners share: a pool of enemy copies made from random templates,
// kept deactivated until spawned, each brought in at the spawn point farthest from the player.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <vector>

class EnemySpawnPool : public engine::Component {
public:
    void reflect(engine::Fields& f) override;

    std::vector<engine::Prefab> enemies;                    ///< enemy templates
    int maxEnemy = 0;                                       ///< pool size
    /// The largest pool a spawner makes: each copy is a whole fighter.
    static constexpr int kMaxEnemy = 50;
    std::vector<engine::Ref<engine::Transform>> transEnemy; ///< each pooled enemy's "CenterPoint"
    int count = 0;                                          ///< pooled enemies spawned so far
    int numberEnemyTime = 1;
    std::vector<engine::Ref<engine::Transform>> posSpawn; ///< spawn points
    bool blocked = true;
    int indexMax = 0;
    /// How far (horizontally) from a spawn point a living fighter keeps that point taken.
    float spawnClearance = 2.5f;

    /// The spawn point farthest from `posPlayer` (the first of equal distances wins). With no
    /// spawn point at all: the world origin (the arena's centre).
    engine::Vec3 positionSpwan(engine::Vec3 posPlayer);
    /// Where a newcomer comes in: the farthest spawn point from `posPlayer` that no living
    /// fighter stands at (two deaths close together would otherwise put the second newcomer
    /// inside the first); the farthest of all when every point is taken.
    engine::Vec3 freeSpawnPoint(engine::Vec3 posPlayer);
    /// A uniformly random integer from 0 to max - 1.
    static int randomIndex(int max);

protected:
    /// Makes the pool: `maxEnemy` deactivated copies of random templates.
    void buildPool(bool rearmParts);
    /// Copies a random template into pool slot `i`; false when there is nothing to copy.
    bool fillSlot(int i, bool rearmParts);
    /// Moves the enemy of slot `i` to the farthest spawn point, activates it and gives it to
    /// the camera. False when the slot is empty.
    bool spawnSlot(int i, engine::Vec3 playerPos);
    engine::Routine delay_resetBlocked();
    /// Writes one log line naming what is missing in the scene's set-up (once per problem).
    void checkSetUp(const char* who);
};
