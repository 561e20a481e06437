#pragma once
// A stand-in for the person at the controls: steers a fighter by writing its virtual axes
// (player one's "Horizontal" and "Vertical" by default) towards the nearest living opponent. Added only on request (headless
// runs, tests, benchmarks); never part of a scene's normal content.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/movement/BotWeaponSeek.h"

#include <string>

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
    /// The virtual axes it writes and the tag of the fighters it goes for: player one's by
    /// default; player two's bot writes "Horizontal2"/"Vertical2" and goes for the "Player".
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string targetTag = "Enemy";

    /// A two-player arena: gives the second fighter (the one steered by player two's axes) its
    /// own bot, going for the player's fighter.
    static void addForPlayerTwo(engine::Engine& engine);

    /// The steering (each axis in -1..1) from `from` to `to`, turned by `angleDeg`.
    static engine::Vec2 steerTowards(engine::Vec2 from, engine::Vec2 to, float angleDeg);

private:
    engine::GameObject* nearestEnemy(engine::Vec2 from) const;
    BotWeaponSeek m_weapons; ///< with empty hands, a weapon within reach comes first
    float m_angle = 0;
    double m_nextWander = 0;
};
