/*
 * Passes a mission's text and completed state on to the two parts of its line; a part whose
 * reference is unset is skipped.
 */
#include "game/match/MissionScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/match/CompleteMissionScript.h"

ENGINE_REGISTER_COMPONENT(MissionScript)

void MissionScript::reflect(engine::Fields& f) {
    f("txtMission", txtMission);
    f("completedMission", completedMission);
}

void MissionScript::setInfo(const std::string& text) {
    if (txtMission) txtMission->text = text;
}

void MissionScript::setState(bool state) {
    if (completedMission) completedMission->changeStatus(state);
}
