#pragma once
// Player one's steering from the virtual axes "Horizontal" and "Vertical", and the game's
// handle on the player's fighter (its movement and health).
#include "engine/core/Component.h"

class MovementScript;
class HealthScript;

class PlayerMovement : public engine::Component {
    ENGINE_COMPONENT(PlayerMovement)
public:
    static inline engine::Ref<PlayerMovement> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    /// Health left in whole per cent.
    int perHealthLeft();
    /// Clears the damage taken (health booster).
    void resetDameHealth();
    /// Starts the revival of the fighter.
    void revivePlayer();

    engine::Ref<MovementScript> movement;
    engine::Ref<HealthScript> healthPlayer;
};
