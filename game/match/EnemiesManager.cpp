#include "game/match/EnemiesManager.h"

#include "engine/core/Engine.h"

void EnemiesManager::reflect(engine::Fields& f) {
    f("enemies", enemies);
    f("numTotalEnemy", numTotalEnemy);
    f("endlessMode", endlessMode);
    f("modeSolo", modeSolo);
    f("SpawnSmooth", SpawnSmooth);
    f("coinTemp", coinTemp);
    f("emiesFindNew", emiesFindNew);
}

void EnemiesManager::awake() {}
void EnemiesManager::onEnable() { Instance = this; }
void EnemiesManager::start() { numTotalEnemy = static_cast<int>(enemies.size()); }
void EnemiesManager::removeEnemy_(engine::Vec3) {}
void EnemiesManager::findeEnemies() {}
void EnemiesManager::deleteAllEnemy() {}
bool EnemiesManager::killAllEnemy() { return false; }
engine::Routine EnemiesManager::delayOnWin() { co_return; }
