/*
 * Copies the mission manager's three records into the lines of one on-screen list. setInfoAll
 * writes texts and ticks, passing each record through setInfoStart; SetCompletedMission changes
 * the ticks alone. Each line may be missing without stopping the others.
 */
#include "game/match/LoadInfoMission.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/match/MissionManager.h"
#include "game/match/MissionScript.h"

ENGINE_REGISTER_COMPONENT(LoadInfoMission)

void LoadInfoMission::reflect(engine::Fields& f) {
    f("missA", missA);
    f("missB", missB);
    f("missC", missC);
}

void LoadInfoMission::setInfoAll() {
    MissionManager* manager = MissionManager::Instance.get();
    // With no manager the lines keep what they show.
    if (!manager) return;
    setInfoStart(missA.get(), manager->infoMissionA());
    setInfoStart(missB.get(), manager->infoMissionB());
    setInfoStart(missC.get(), manager->infoMissionC());
}

void LoadInfoMission::SetCompletedMission(bool stateA, bool stateB, bool stateC) {
    if (missA) missA->setState(stateA);
    if (missB) missB->setState(stateB);
    if (missC) missC->setState(stateC);
}

void LoadInfoMission::setInfoStart(MissionScript* line, const MissionConfig& config) {
    // Both gaps are logged, but only a missing line ends the call: a line without a label still
    // gets its text and state set.
    if (!line || !line->txtMission) {
        // A list missing a line (or its label) still shows the others.
        engine::log::info("Mission list \"{}\" cannot show \"{}\": {}", gameObject().name(), config.text,
                          line ? "its line has no text label" : "it has no line for it");
        if (!line) return;
    }
    line->setInfo(config.text);
    line->setState(config.state);
}
