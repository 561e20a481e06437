/*
 * Switches one image object on or off as told; with no image assigned, the call changes nothing.
 */
#include "game/match/CompleteMissionScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(CompleteMissionScript)

void CompleteMissionScript::reflect(engine::Fields& f) {
    f("checkX", checkX);
}

void CompleteMissionScript::changeStatus(bool status) {
    if (checkX) checkX->setActive(status);
}
