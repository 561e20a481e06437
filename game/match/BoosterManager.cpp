/*
 * Loads the stock of three boosters from the settings, shows it, and spends it one press at a
 * time. awake reads the stock and clears the match's booster flags, start passes the stock to the
 * buttons and the pause panel, and ActiveBooster, registered as a handler by name, takes one away,
 * saves, resumes the match and applies the effect. One index, 0 to 2, ties the keys, the stock and
 * the buttons together, so their order must stay the same.
 */
#include "game/match/BoosterManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/match/BoosterScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/match/PauseGameScript.h"
#include "game/movement/PlayerMovement.h"
#include "game/state/BadLogic.h"
#include "game/state/StoredCount.h"

ENGINE_REGISTER_COMPONENT(BoosterManager)

namespace {
// These strings are the saved names, odd spelling included: changing one would orphan the stock
// already stored under it.
constexpr const char* kKeys[3] = {"BOOSTER_HEALTH", "BOOSTER_STRENGH", "BOOSTER_KILL"};

/// Endless mode has no boosters: its pause panel covers them.
bool endless() {
    const GUIManager* match = GUIManager::Instance.get();
    return match && match->EndlessMode;
}
} // namespace

void BoosterManager::reflect(engine::Fields& f) {
    f("boosterHealth", boosterHealth);
    f("boosterStrengh", boosterStrengh);
    f("boosterKill", boosterKill);
    f.handler("ActiveBooster", &BoosterManager::ActiveBooster);
}

void BoosterManager::awake() {
    for (int i = 0; i < 3; ++i)
        values[i] = StoredCount::read(kKeys[i]);
    // Cleared for each new match, since a flag left set would make ActiveBooster refuse that
    // booster.
    BadLogic::boosterStengh = false;
    BadLogic::useHealth = false;
    UsedSkill = false;
}

void BoosterManager::start() {
    setInfoValues();
}

void BoosterManager::setInfoValues() {
    if (boosterHealth) boosterHealth->setInfo(values[0]);
    if (boosterStrengh) boosterStrengh->setInfo(values[1]);
    if (boosterKill) boosterKill->setInfo(values[2]);
    // Under endless mode's cover the buttons show their stock but take no press.
    if (endless())
        for (BoosterScript* b : {boosterHealth.get(), boosterStrengh.get(), boosterKill.get()})
            if (b && b->btn) b->btn->interactable = false;
    // A block is on where the stock is below 1: a stock of 2, 0, 1 passes false, true, false.
    if (PauseGameScript::Instance)
        PauseGameScript::Instance->setStateBlock(values[0] < 1, values[1] < 1, values[2] < 1);
}

void BoosterManager::ActiveBooster(int index) {
    if (index < 0 || index > 2 || values[index] < 1 || endless()) return;
    // Health and strength are refused while their flag is set, before the stock is touched, so a
    // second press costs nothing. Kill has no flag and can be used again while stock lasts.
    if (index == 0 && BadLogic::useHealth) return;
    if (index == 1 && BadLogic::boosterStengh) return;

    values[index] -= 1;
    BoosterScript* button = index == 0   ? boosterHealth.get()
                            : index == 1 ? boosterStrengh.get()
                                         : boosterKill.get();
    if (button) button->setInfo(values[index]);
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // Saved before the effect is applied, so leaving the match right afterwards does not give the
    // booster back.
    store.setInt(kKeys[index], values[index]);
    store.save();
    if (GUIManager::Instance) GUIManager::Instance->click_UnPause();
    switch (index) {
    case 0:
        if (PlayerMovement::Instance) PlayerMovement::Instance->resetDameHealth();
        BadLogic::useHealth = true;
        break;
    case 1:
        BadLogic::boosterStengh = true;
        break;
    default:
        // The resume above hides the pause panel this manager sits on, and a hidden object's
        // routines do not run: the delayed kill runs on the enemy roster, which the match keeps.
        if (EnemiesManager::Instance) EnemiesManager::Instance->startRoutine(delayBOOSTER_KILL());
        break;
    }
    UsedSkill = true;
}

engine::Routine BoosterManager::delayBOOSTER_KILL() {
    co_await engine::waitRealSeconds(0.5f);
    if (EnemiesManager::Instance) EnemiesManager::Instance->deleteAllEnemy();
}
