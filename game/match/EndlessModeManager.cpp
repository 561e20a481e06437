/*
 * Releases endless mode's enemies from a pool of slots used in rotation. count holds how many have
 * been released, and so picks the next slot and feeds the HUD.
 */
#include "game/match/EndlessModeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/state/StoredCount.h"

ENGINE_REGISTER_COMPONENT(EndlessModeManager)

void EndlessModeManager::reflect(engine::Fields& f) {
    EnemySpawnPool::reflect(f);
    f("enemiesMan", enemiesMan);
}

void EndlessModeManager::awake() {
    blocked = true;
}

void EndlessModeManager::start() {
    if (!Instance) Instance = this;
    checkSetUp("EndlessModeManager");
    buildPool(true);
    startRoutine(delay_resetBlocked());
}

void EndlessModeManager::_GetEnemy(engine::Vec3 pos) {
    if (blocked || maxEnemy <= 0) return;
    // With maxEnemy 5 and count 7 this is slot 2, refilled before use. A failed fill or spawn
    // leaves count alone, so the next request tries the same slot.
    const int slot = count % maxEnemy;
    // A slot whose enemy has already gone into the fight gets a fresh copy.
    if (count >= maxEnemy && !fillSlot(slot, true)) return;
    if (!spawnSlot(slot, pos)) return;
    count = StoredCount::add(count, 1);
    if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->setTextTime(count);
}
