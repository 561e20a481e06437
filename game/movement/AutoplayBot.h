#pragma once
// A stand-in for the person at the controls: steers player one by writing the virtual axes
// "Horizontal" and "Vertical" towards the nearest living enemy. Added only on request (headless
// runs, tests, benchmarks); never part of a scene's normal content.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/movement/BotWeaponSeek.h"

class AutoplayBot : public engine::Component {
    ENGINE_COMPONENT(AutoplayBot)
public:
    void reflect(engine::Fields& f) override;
    void update() override;
    void onDisable() override;

    /// Largest random turn away from the straight line to the target, in degrees. A little
    /// wandering keeps the bot from pinning itself against an enemy that backs off.
    float wander = 35.f;
    /// Real seconds between two new wander angles.
    float wanderPeriod = 0.6f;

    /// The steering (each axis in -1..1) from `from` to `to`, turned by `angleDeg`.
    static engine::Vec2 steerTowards(engine::Vec2 from, engine::Vec2 to, float angleDeg);

private:
    engine::GameObject* nearestEnemy(engine::Vec2 from) const;
    BotWeaponSeek m_weapons; ///< with empty hands, a weapon within reach comes first
    float m_angle = 0;
    double m_nextWander = 0;
};
