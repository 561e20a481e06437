#pragma once
// Steering of an enemy fighter: towards the player, away again inside the attack range,
// and a short evasive manoeuvre (away, then along the mirrored direction) when asked.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class MovementScript;
class HealthScript;

class EnemyMovement : public engine::Component {
    ENGINE_COMPONENT(EnemyMovement)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    /// Finds the target and the centre point; runs once (the endless spawner calls it right
    /// after making an enemy, before the engine's own start).
    void setUp();
    /// Asks for the evasive manoeuvre; ignored while one runs or while it cools down.
    void switchDirection();

    engine::Ref<MovementScript> movement;
    engine::Ref<engine::Transform> transPlayer;
    engine::Ref<HealthScript> targetMovement;
    float rangeAttack = 0;
    float distance = 0;
    engine::Vec3 direction;
    engine::Ref<engine::Transform> pointCenter;
    bool inRanger = true;
    bool switchDirec = false;
    bool moveBackward = false;
    bool move90 = false;
    bool modeBoxer = false;
    bool callStart = false;
    bool blockSwitch = false;

    /// The steering a direction gives while a manoeuvre runs (backward first, then the mirror).
    static engine::Vec2 evasiveInput(engine::Vec2 dir, bool backward, bool mirrored);

private:
    engine::Routine delay_swithDirection();
};
