#include "game/match/VikingSpawnEnemy.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/EnemiesManager.h"
#include "game/state/BadLogic.h"

ENGINE_REGISTER_COMPONENT(VikingSpawnEnemy)

void VikingSpawnEnemy::awake() {
    if (!Instance) Instance = this;
    blocked = true;
}

void VikingSpawnEnemy::start() {
    // The pool is made once every fighter of the scene has woken, so that the copies take no
    // part in the scene's own set-up (the roster's count, the players' targets).
    checkSetUp("VikingSpawnEnemy");
    buildPool(false);
    startRoutine(delay_resetBlocked());
}

void VikingSpawnEnemy::_GetEnemy(engine::Vec3 pos) {
    if (blocked) return;
    if (count >= maxEnemy) {
        // The win is declared once: later deaths (the last pooled enemies) find it set.
        if (!BadLogic::lose && !BadLogic::win && !BadLogic::timeUp) {
            BadLogic::win = true;
            if (EnemiesManager* roster = EnemiesManager::Instance.get())
                roster->startRoutine(roster->delayOnWin());
        }
        return;
    }
    if (!spawnSlot(count, pos)) return;
    count += 1;
}
