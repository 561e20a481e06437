#pragma once
// Player two's steering from the virtual axes "Horizontal2" and "Vertical2" (two-player arenas).
#include "engine/core/Component.h"

class MovementScript;
class HealthScript;

class PlayerNumberTwoMovement : public engine::Component {
    ENGINE_COMPONENT(PlayerNumberTwoMovement)
public:
    static inline engine::Ref<PlayerNumberTwoMovement> Instance;

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    int perHealthLeft();
    void resetDameHealth();
    void revivePlayer();

    engine::Ref<MovementScript> movement;
    engine::Ref<HealthScript> healthPlayer;
};
