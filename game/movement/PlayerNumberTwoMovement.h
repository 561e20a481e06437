#pragma once
// Player two's steering from the virtual axes "Horizontal2" and "Vertical2" (two-player arenas).
#include "game/movement/PlayerAxesInput.h"

class PlayerNumberTwoMovement : public PlayerAxesInput {
    ENGINE_COMPONENT(PlayerNumberTwoMovement)
public:
    static inline engine::Ref<PlayerNumberTwoMovement> Instance;

    PlayerNumberTwoMovement() : PlayerAxesInput("Horizontal2", "Vertical2") {}
    void start() override;
};
