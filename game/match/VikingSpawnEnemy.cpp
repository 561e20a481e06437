#include "game/match/VikingSpawnEnemy.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/EnemiesManager.h"
#include "game/state/BadLogic.h"

ENGINE_REGISTER_COMPONENT(VikingSpawnEnemy)

void VikingSpawnEnemy::awake() {
    if (!Instance) Instance = this;
    checkSetUp("VikingSpawnEnemy");
    buildPool(false);
    blocked = true;
}

void VikingSpawnEnemy::start() {
    startRoutine(delay_resetBlocked());
}

void VikingSpawnEnemy::_GetEnemy(engine::Vec3 pos) {
    if (blocked) return;
    if (count >= maxEnemy) {
        // The win is declared once: later deaths (the last pooled enemies) find it set.
        if (!BadLogic::lose && !BadLogic::win) {
            BadLogic::win = true;
            if (EnemiesManager* roster = EnemiesManager::Instance.get())
                roster->startRoutine(roster->delayOnWin());
        }
        return;
    }
    if (!spawnSlot(count, pos)) return;
    count += 1;
}
