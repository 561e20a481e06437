/*
 * Publishes the latest started component as Instance, then runs the shared start.
 */
#include "game/movement/PlayerMovement.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerMovement)

void PlayerMovement::start() {
    Instance = this;
    PlayerAxesInput::start();
}
