/*
 * Publishes the latest started component as Instance, then runs the shared start.
 */
#include "game/movement/PlayerNumberTwoMovement.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerNumberTwoMovement)

void PlayerNumberTwoMovement::start() {
    Instance = this;
    PlayerAxesInput::start();
}
