/*
 * Answers the start button by calling SkipMission() on the match controller, if there is one, and
 * hides its own object in either case.
 */
#include "game/match/PanelMission.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/match/GUIManager.h"

ENGINE_REGISTER_COMPONENT(PanelMission)

void PanelMission::reflect(engine::Fields& f) {
    f.handler("clickStart", &PanelMission::clickStart);
}

void PanelMission::clickStart() {
    if (GUIManager::Instance) GUIManager::Instance->SkipMission();
    gameObject().setActive(false);
}
