#include "game/match/EnemiesManager.h"

#include "game/match/CustomLevelPlay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/TextCoinManager.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/MatchStats.h"
#include "game/match/VikingSpawnEnemy.h"
#include "game/menu/SoundManager.h"
#include "game/movement/PlayerMovement.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"
#include "game/state/StoredCount.h"

#include <string>

ENGINE_REGISTER_COMPONENT(EnemiesManager)

namespace {
// Inactive objects are left out, so pooled enemies waiting for their spawn are not counted.
std::vector<engine::Ref<engine::GameObject>> activeEnemies() {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (engine::GameObject* go : engine::findAllWithTag("Enemy"))
        if (go->activeInHierarchy()) out.emplace_back(go);
    return out;
}
} // namespace

void EnemiesManager::reflect(engine::Fields& f) {
    f("enemies", enemies);
    f("numTotalEnemy", numTotalEnemy);
    f("endlessMode", endlessMode);
    f("modeSolo", modeSolo);
    f("SpawnSmooth", SpawnSmooth);
    f("coinTemp", coinTemp);
    f("hp", hp);
    f("emiesFindNew", emiesFindNew);
}

void EnemiesManager::awake() {
    enemies = activeEnemies();
    coinTemp = 0;
    // Searched for in the scene instead of read from GUIManager::Instance, so this does not depend
    // on that being set yet. With no GUIManager both modes are off.
    const GUIManager* match = engine::findObjectOfType<GUIManager>();
    endlessMode = match && match->EndlessMode;
    modeSolo = match && match->TwoPlayerSolo;
}

void EnemiesManager::onEnable() {
    Instance = this;
}

void EnemiesManager::start() {
    numTotalEnemy = static_cast<int>(enemies.size());
}

void EnemiesManager::removeEnemy_(engine::Vec3 pos) {
    if (endlessMode) return;

    numTotalEnemy -= 1;
    if (numTotalEnemy <= 0) {
        if (SpawnSmooth) {
            if (VikingSpawnEnemy::Instance) {
                const engine::Vec3 player = PlayerMovement::Instance
                                                ? PlayerMovement::Instance->transform().position()
                                                : engine::Vec3{};
                VikingSpawnEnemy::Instance->_GetEnemy(player);
            }
        } else if (!BadLogic::lose && !BadLogic::win && !BadLogic::timeUp) {
            // Only the first win is declared: a later death (an enemy that came in after the
            // roster was taken) must not finish the level a second time.
            BadLogic::win = true;
            startRoutine(delayOnWin());
        }
    }

    MatchStats::kills = StoredCount::add(MatchStats::kills, 1);
    // A player's own level pays nothing: one made of many weak enemies would be a coin tap.
    if (CustomLevelPlay::playersLevel()) return;
    // Kill reward: 10, 20, 30, then 30 for every further kill in this scene.
    if (coinTemp <= 20) coinTemp += 10;
    CoinManager::add(coinTemp);
    MatchStats::coinsPaid += coinTemp;
    if (TextCoinManager::Instance) TextCoinManager::Instance->playEffect(pos, std::to_string(coinTemp));
    if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->setCoin(CoinManager::coin);
    CoinManager::UpCoin();
}

void EnemiesManager::findeEnemies() {
    emiesFindNew = activeEnemies();
}

void EnemiesManager::deleteAllEnemy() {
    // Each death reports back through removeEnemy_, so the list is copied first.
    const auto list = emiesFindNew;
    for (const auto& ref : list) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        hp = go->getComponent<HealthScript>();
        // An enemy that is already dead is skipped, so its death does not run a second time.
        if (HealthScript* h = hp.get(); h && !h->deathed) h->death();
    }
}

bool EnemiesManager::killAllEnemy() {
    // A round won on health when the time ran out left enemies standing.
    return BadLogic::win && !BadLogic::timeUp;
}

engine::Routine EnemiesManager::delayOnWin() {
    GUIScreenSpace* hud = GUIScreenSpace::Instance.get();
    if (hud && hud->btnPause) hud->btnPause->setActive(false);
    if (hud) {
        if (modeSolo)
            hud->setTextSoloMode("1"); // the other fighter is player two's: player one won
        else if (GUIManager::Instance && GUIManager::Instance->endMode)
            hud->setTextOnWin_Lose(RAMMode::nameUI + "\r\nCompleted!");
        else
            hud->setTextOnWin();
    }
    if (SoundManager::Instance) SoundManager::Instance->playClipWin();
    co_await engine::waitRealSeconds(5.f);
    if (GUIManager::Instance) GUIManager::Instance->OnCompleted();
}
