/*
 * Fills a pool with deactivated enemy copies and brings them into the fight one slot at a time.
 * buildPool sizes the slots and has fillSlot put a copy of a random template in each; spawnSlot
 * later asks freeSpawnPoint for a place, moves the copy there, activates it and hands the camera a
 * fresh target list. A slot knows its copy only through the "CenterPoint" transform, so the pool
 * must be built before anything is spawned. spawnSlot neither advances count nor looks at blocked:
 * both are left to its caller.
 */
#include "game/match/EnemySpawnPool.h"

#include "engine/core/CountLimit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/camera/CameraScript.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/movement/EnemyMovement.h"

#include <cmath>

void EnemySpawnPool::reflect(engine::Fields& f) {
    f("enemies", enemies);
    f("maxEnemy", maxEnemy);
    f.range("maxEnemy", 0, kMaxEnemy);
    f("posSpawn", posSpawn);
    f("spawnClearance", spawnClearance);
}

// The upper bound is exclusive, so max must be at least 1; fillSlot returns before calling this
// with an empty list.
int EnemySpawnPool::randomIndex(int max) {
    return engine::Random::rangeExclusive(0, max);
}

namespace {
// Index of the spawn point farthest from `from` among those `usable` accepts (the first of equal
// distances), or -1 when there is none.
template <class Usable>
int farthestSpawn(const std::vector<engine::Ref<engine::Transform>>& points, engine::Vec3 from, Usable usable) {
    // -1 also means "nothing accepted yet", so the first usable point is taken even at distance 0.
    // The strict comparison below keeps the earlier of equals: distances 4, 7, 7 give index 1.
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        engine::Transform* t = points[i].get();
        if (!t || !usable(t->position())) continue;
        const engine::Vec3 p = t->position();
        const float dx = p.x - from.x, dy = p.y - from.y, dz = p.z - from.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (best < 0 || d > bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}
} // namespace

// Also records the choice in indexMax, which stays as it was when there is no point. Null entries
// are skipped by the search, so the chosen one can be dereferenced.
engine::Vec3 EnemySpawnPool::positionSpwan(engine::Vec3 posPlayer) {
    const int best = farthestSpawn(posSpawn, posPlayer, [](engine::Vec3) { return true; });
    if (best < 0) return {0, 0, 0};
    indexMax = best;
    return posSpawn[best]->position();
}

engine::Vec3 EnemySpawnPool::freeSpawnPoint(engine::Vec3 posPlayer) {
    const engine::Vec3 farthest = positionSpwan(posPlayer);
    const int farthestIndex = indexMax;
    std::vector<engine::Vec3> fighters;
    for (const char* tag : {"Enemy", "Player"})
        for (engine::GameObject* go : engine::findAllWithTag(tag)) {
            // The player holds a point just as an enemy does; the dead, the inactive and objects
            // without a HealthScript hold none.
            auto* health = go->getComponent<HealthScript>();
            if (go->activeInHierarchy() && health && !health->deathed) fighters.push_back(go->transform().position());
        }
    // Height is ignored. With a clearance of 2.5, a fighter at x = 4 takes the point at x = 6 but
    // not one at x = 6.5, since the comparison is strict.
    auto taken = [&](engine::Vec3 p) {
        for (const engine::Vec3& f : fighters)
            if (std::fabs(f.x - p.x) < spawnClearance) return true;
        return false;
    };
    if (!taken(farthest)) return farthest;
    const int best = farthestSpawn(posSpawn, posPlayer, [&](engine::Vec3 p) { return !taken(p); });
    if (best < 0) {
        indexMax = farthestIndex;
        return farthest;
    }
    indexMax = best;
    return posSpawn[best]->position();
}

// One set entry in a list is enough to pass. The check only logs and stops nothing.
void EnemySpawnPool::checkSetUp(const char* who) {
    bool anyPoint = false;
    for (auto& p : posSpawn)
        anyPoint = anyPoint || p;
    if (!anyPoint) engine::log::info("{}: no spawn point; enemies come in at the arena centre", who);
    bool anyTemplate = false;
    for (auto& e : enemies)
        anyTemplate = anyTemplate || e;
    if (!anyTemplate || maxEnemy <= 0)
        engine::log::info("{}: the enemy pool is empty; nobody will be spawned", who);
}

bool EnemySpawnPool::fillSlot(int i, bool rearmParts) {
    // Unset templates are dropped before the draw, so each remaining one is equally likely. The
    // pointers hold because enemies is not changed during the call.
    std::vector<const engine::Prefab*> usable;
    for (auto& e : enemies)
        if (e) usable.push_back(&e);
    if (usable.empty()) return false;
    const engine::Prefab& templ = *usable[randomIndex(static_cast<int>(usable.size()))];
    engine::GameObject& copy = engine::instantiate(*templ);
    engine::Transform* center = copy.transform().findDeep("CenterPoint");
    // Without a "CenterPoint" the slot stays null, and spawnSlot turns it down.
    transEnemy[i] = center;
    if (EnemyMovement* ai = center ? center->gameObject().getComponentInParent<EnemyMovement>()
                                   : copy.getComponent<EnemyMovement>())
        ai->setUp();
    if (rearmParts) {
        // Endless enemies: replaced on death and cleared sooner. The templates are the
        // campaign's own fighters, so the spawner marks its copies.
        if (auto* health = copy.getComponent<HealthScript>()) health->endlessMode = true;
        for (SwapColorOnHit* part : copy.getComponentsInChildren<SwapColorOnHit>(true)) {
            part->offCalls();
            part->start();
        }
    }
    copy.setActive(false);
    return true;
}

void EnemySpawnPool::buildPool(bool rearmParts) {
    count = 0;
    // The limit comes before the sizing, so that the list and the loop use the same number:
    // fillSlot writes to its slot without a bounds check. A negative maxEnemy gives an empty list
    // and no copies.
    maxEnemy = engine::limitCount(*this, "maxEnemy", maxEnemy, kMaxEnemy);
    transEnemy.assign(static_cast<size_t>(std::max(maxEnemy, 0)), {});
    for (int i = 0; i < maxEnemy; ++i)
        fillSlot(i, rearmParts);
    numberEnemyTime = 1;
}

bool EnemySpawnPool::spawnSlot(int i, engine::Vec3 playerPos) {
    if (i < 0 || i >= static_cast<int>(transEnemy.size())) return false;
    engine::Transform* center = transEnemy[i].get();
    if (!center) return false;
    engine::Transform& root = center->root();
    // The root is moved, not the centre, so the whole fighter goes along. It is still inactive
    // here, so freeSpawnPoint does not count it as standing at a point, and it appears only once
    // it is in place.
    root.setPosition(freeSpawnPoint(playerPos));
    root.gameObject().setActive(true);
    if (CameraScript::Instance) {
        // The camera's new target list holds every living enemy, not only the newcomer, so
        // that enemies already fighting stay in view.
        std::vector<engine::Ref<engine::Transform>> targets;
        for (engine::GameObject* enemy : engine::findAllWithTag("Enemy")) {
            // The newcomer is already active and would be found by its tag too; it is skipped here
            // and appended after the loop, so it is listed once and the list is never empty.
            if (!enemy->activeInHierarchy() || &enemy->transform() == &root) continue;
            auto* health = enemy->getComponent<HealthScript>();
            if (health && health->deathed) continue;
            if (engine::Transform* c = enemy->transform().findDeep("CenterPoint")) targets.emplace_back(c);
        }
        targets.emplace_back(center);
        CameraScript::Instance->addNewEnemies(static_cast<int>(targets.size()), targets);
    }
    return true;
}

// Waits in real time, so slowed or stopped game time does not prolong the block.
engine::Routine EnemySpawnPool::delay_resetBlocked() {
    co_await engine::waitRealSeconds(1.f);
    blocked = false;
}
