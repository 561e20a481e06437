#pragma once
// Moves a ragdoll fighter by acting on one main body part: steering from the (h, v) input with a
// per-axis speed cap and a speed ramp, a spin that follows the input's angle, normal and light
// pushes (knock-back), and the gravity side (bodies fall away from the line y = 0).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Rigidbody2D;
}
class EnemyMovement;

class MovementScript : public engine::Component {
    ENGINE_COMPONENT(MovementScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    /// Stores the steering input (each in -1..1); the player input and the enemy AI call it every frame.
    void setHV(float hTemp, float vTemp);
    /// Normal push along `direction`; locks steering until a whole timeLockControl passes without a new push.
    void add_force(engine::Vec2 direction);
    /// Light push at half strength without a steering lock; asks the enemy AI to change its approach.
    void add_force_FixAI(engine::Vec2 direction);
    /// Re-reads which side of y = 0 the main body is on and sets the gravity scales.
    void checkGravity();
    /// Gravity scale `value` on every body of the fighter, twice that on the main body.
    void SetGravity(float value);
    /// Clears the movement state of a revived fighter (running routines finish on their own).
    void revivePlayer();

    engine::Ref<engine::Rigidbody2D> rigi2d; ///< the main body part
    float moveSpeed = 0;                     ///< per-axis speed cap and ceiling of the ramp
    float h = 0;
    float v = 0;
    float angleTemp = 0; ///< last steering angle in degrees
    float speedTemp = 0; ///< current ramp speed
    std::vector<engine::Ref<engine::Rigidbody2D>> rigi2dAll;
    float gravity = 1;
    bool isUp = false;
    float power = 0;
    bool isAdded = false;      ///< steering locked after a normal push
    float timeLockControl = 0; ///< length of the steering lock in game seconds
    /// Pushes that keep coming renew the lock; after this many game seconds locked it ends all
    /// the same, and pushes lock nothing for lockFreeSeconds after: fighters pressed into a heap
    /// (in a corner, pushing each other every step) could otherwise never steer out. 0: no end.
    float maxLockSeconds = 8.f;
    float lockFreeSeconds = 1.f;
    float speedRo = 1;         ///< factor on the spin rate
    engine::Ref<EnemyMovement> enemyMovemet;
    bool inranger = false;      ///< steering velocity suppressed (boxer-mode enemies in range)
    float speedVelocity = 0;    ///< ramp step per frame
    /// The largest ramp step a stored game speed gives (the options offer far less).
    static constexpr float kMaxGameSpeed = 10.f;
    bool addForceFixAI = false; ///< light-push cool-down running
    int countAdd = 0;           ///< normal push impulses during the lock
    int countAddLate = 0;       ///< countAdd when the current lock wait began
    bool delayAddForce = false; ///< normal-push cool-down running

private:
    double m_lockedSince = 0;   ///< game time the current lock began
    double m_lockFreeUntil = 0; ///< game time until which pushes do not lock
    float spinTarget = 0;  ///< rotation asked for since the last physics step
    int64_t spinStep = -1; ///< physics step count when it was asked for

    engine::Routine _delayAddForce();
    engine::Routine delayAdded();
    engine::Routine delay_addForceFixAI();
};
