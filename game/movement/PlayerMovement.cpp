#include "game/movement/PlayerMovement.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerMovement)

void PlayerMovement::start() {
    Instance = this;
    PlayerAxesInput::start();
}
