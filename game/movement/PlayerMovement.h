#pragma once
// Player one's steering from the virtual axes "Horizontal" and "Vertical", and the game's
// handle on the player's fighter (its movement and health).
#include "game/movement/PlayerAxesInput.h"

class PlayerMovement : public PlayerAxesInput {
    ENGINE_COMPONENT(PlayerMovement)
public:
    static inline engine::Ref<PlayerMovement> Instance;

    PlayerMovement() : PlayerAxesInput("Horizontal", "Vertical") {}
    void start() override;
};
