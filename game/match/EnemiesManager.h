#pragma once
// The roster of a fight scene's enemies: counts the kills, pays the kill reward, declares
// the win with the last death and hands the win over to the match controller.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class HealthScript;

class EnemiesManager : public engine::Component {
    ENGINE_COMPONENT(EnemiesManager)
public:
    static inline engine::Ref<EnemiesManager> Instance;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void onEnable() override;
    void start() override;

    /// An enemy died at `pos` (world position of its root): counts it, pays, may declare the win.
    void removeEnemy_(engine::Vec3 pos);
    /// Snapshot of the active "Enemy" objects (taken on pause, for the kill booster).
    void findeEnemies();
    /// Kills every enemy of the last snapshot that is still alive.
    void deleteAllEnemy();
    /// Whether the match is won.
    bool killAllEnemy();
    /// Shows the result text and tells the match controller 5 real seconds later.
    engine::Routine delayOnWin();

    std::vector<engine::Ref<engine::GameObject>> enemies;
    int numTotalEnemy = 0;
    bool endlessMode = false;
    bool modeSolo = false;
    bool SpawnSmooth = false;
    int coinTemp = 0;
    engine::Ref<HealthScript> hp;
    std::vector<engine::Ref<engine::GameObject>> emiesFindNew;
};
