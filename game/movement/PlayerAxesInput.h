#pragma once
// What the input components of player one and player two share: each frame the fighter's
// movement takes two virtual axes of the joystick package straight through (no dead zone, no
// smoothing), and the game reaches the fighter's health through them.
#include "engine/core/Component.h"

#include <string_view>

class MovementScript;
class HealthScript;

class PlayerAxesInput : public engine::Component {
public:
    void reflect(engine::Fields& f) override;
    /// Finds the fighter's health on the same object.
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

protected:
    /// `horizontal` and `vertical` name the virtual axes; they must outlive the component.
    PlayerAxesInput(std::string_view horizontal, std::string_view vertical)
        : m_horizontal(horizontal), m_vertical(vertical) {}

private:
    std::string_view m_horizontal;
    std::string_view m_vertical;
};
