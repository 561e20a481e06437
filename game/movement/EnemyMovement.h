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
    void childPaths(engine::ChildPaths& out) const override;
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
    /// Real seconds of backing off without getting farther away (against a wall, in a heap)
    /// after which the enemy takes the evasive manoeuvre; 0: never.
    float pinnedSeconds = 2.f;

    /// The steering a direction gives while a manoeuvre runs (backward first, then the mirror).
    static engine::Vec2 evasiveInput(engine::Vec2 dir, bool backward, bool mirrored);

private:
    engine::Routine delay_swithDirection();
    /// Called each frame the enemy backs off; true once it has been pinned for pinnedSeconds.
    bool pinnedBackingOff();

    int64_t m_backOffFrame = -2; ///< frame of the last back-off step
    double m_backOffSince = 0;   ///< real time the current back-off began or last gained ground
    float m_backOffDistance = 0; ///< distance at that moment
};
