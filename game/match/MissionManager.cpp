#include "game/match/MissionManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NumberText.h"
#include "engine/storage/SettingsStore.h"
#include "game/match/BoosterManager.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/LoadInfoMission.h"
#include "game/movement/PlayerMovement.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"

ENGINE_REGISTER_COMPONENT(MissionManager)

template <> const engine::EnumInfo& engine::enumInfo<MISSION>() {
    static const engine::EnumInfo info{
        {{"KILL_ALL", 0}, {"DO_NOT_USE_BOOSTER", 1}, {"HEALTH_LEFT", 2}, {"COMPLETE_IN", 3}}};
    return info;
}

void MissionManager::reflect(engine::Fields& f) {
    f("missA", missA);
    f("missB", missB);
    f("missC", missC);
    f("rate_health_left", rate_health_left);
    f("completeInSeconds", completeInSeconds);
    f("loadInfo", loadInfo);
}

// checkMissionCompleted joins the same parts from the names passed to _setAllMisssion; they must
// match RAMMode's here, or awake() will not find what was stored.
std::string MissionManager::key(const char* mission) const {
    return RAMMode::nameMode + RAMMode::nameLevel + mission;
}

void MissionManager::awake() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    aCur = store.getInt(key("MissionA")) == 1;
    bCur = store.getInt(key("MissionB")) == 1;
    cCur = store.getInt(key("MissionC")) == 1;
    if (!Instance) Instance = this;
    a = b = c = false;
    // Each fight scene judges its own boosters: a level without a booster controller must not
    // inherit the last match's use.
    BoosterManager::UsedSkill = false;
    missAConfig = {"Kill all enemies", aCur, 0};
    missBConfig = {"Don't use any booster", bCur, 0};
    if (missC == MISSION::HEALTH_LEFT) {
        missC_is_2 = false;
        missCConfig = {"> " + engine::shortestText(rate_health_left) + "% health left", cCur, rate_health_left};
    } else {
        missC_is_2 = true;
        missCConfig = {"Complete in " + engine::shortestText(completeInSeconds) + " seconds", cCur,
                       completeInSeconds};
    }
    for (auto& list : loadInfo)
        if (list) list->setInfoAll();
}

void MissionManager::_setAllMisssion(bool win, const std::string& nameMode, const std::string& nameLevel) {
    _nameMode = nameMode;
    _nameLevel = nameLevel;
    checkMissionCompleted(win);
    for (auto& list : loadInfo)
        if (list) list->SetCompletedMission(a, b, c);
}

void MissionManager::checkMissionCompleted(bool win) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    const std::string prefix = _nameMode + _nameLevel;

    a = aCur || (EnemiesManager::Instance && EnemiesManager::Instance->killAllEnemy());
    if (a && win) store.setInt(prefix + "MissionA", 1);

    b = bCur || !BoosterManager::UsedSkill;
    if (b && win) store.setInt(prefix + "MissionB", 1);

    if (cCur) {
        c = true;
    } else if (missC_is_2) {
        // The limit is judged as it is shown: a limit of 12.5 s passes at 12.5 s, not at 12 s.
        c = GUIScreenSpace::Instance && GUIScreenSpace::Instance->timer <= missCConfig.special;
    } else {
        c = PlayerMovement::Instance &&
            rate_health_left < static_cast<float>(PlayerMovement::Instance->perHealthLeft());
    }
    if (c && win) store.setInt(prefix + "MissionC", 1);

    const int stars = starCount();
    if (win) {
        const int stored = store.getInt(prefix);
        // A round won on health when the time ran out may meet no mission at all: the level then
        // stays open (4) rather than turning into 0, which would lock it.
        if (stars > 0 && (stored == 4 || stars > stored)) {
            store.setInt(prefix, stars);
            store.save();
        }
    }
    if (RAMMode::replay) {
        CoinManager::add(10 * stars);
        CoinManager::UpCoin();
        // The HUD's coin counter shows the balance with the star coins, as it does after a kill.
        if (GUIScreenSpace::Instance) GUIScreenSpace::Instance->setCoin(CoinManager::coin);
    }
}
