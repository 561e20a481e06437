#pragma once
// A stand-in for the person at the controls: steers player one by writing the virtual axes
// "Horizontal" and "Vertical" the way a decent player uses the joystick. Fists and feet strike
// by themselves at an enemy in reach, so the bot runs its fighter at the nearest living enemy:
// it steers the body part the joystick moves (the fighter's root) at that enemy's head, which
// brings its own head and limbs in from above rather than diving at a fighter lying on the
// floor, and lets go of the stick within `holdDistance` so that momentum carries it in. On the way it takes a
// weapon that lies close to a hand while its hands are empty, keeps clear of the spikes and the saw, and
// pulls itself free when a run has left it stuck in one place. Added only on request (headless runs, tests,
// benchmarks); never part of a scene's normal content.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/movement/BotWeaponSeek.h"

#include <string>
#include <vector>

class HealthScript;
namespace engine {
class BoxCollider2D;
}

class AutoplayBot : public engine::Component {
    ENGINE_COMPONENT(AutoplayBot)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;
    void onDisable() override;

    /// The axes the bot writes (player one's by default) and the tag of the fighters it fights.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string targetTag = "Enemy";

    /// A two-player arena: gives the second fighter (the one steered by player two's axes) its
    /// own bot, going for the player's fighter.
    static void addForPlayerTwo(engine::Engine& engine);

    /// Distance (root to the target's head) inside which the bot lets go of the stick, so that
    /// the fighter arrives with its momentum and lets its limbs do the work; 0: never. Close in:
    /// letting go farther out (9 was tried) leaves the two fighters waiting on each other, and
    /// the share of the fight with no blow rises by a third for no more wins.
    float holdDistance = 5.f;
    /// The same against another player's fighter (two-player arenas), which does not come at the
    /// bot: it never lets go.
    static constexpr float twoPlayerHoldDistance = 0.f;
    /// Distance from a hazard's edge inside which the bot steers away from it.
    float hazardMargin = 1.f;
    /// Real seconds of a run at the target without getting anywhere before the bot breaks free.
    float stuckSeconds = 1.5f;
    /// Real seconds a break-free manoeuvre lasts.
    float escapeSeconds = 0.5f;

    /// The steering (unit length, or zero when holding) from `me` against a target at `enemy`.
    engine::Vec2 engage(engine::Vec2 me, engine::Vec2 enemy) const;

private:
    engine::GameObject* chooseTarget(engine::Vec2 from) const;
    /// A push away from every hazard the bot is closer to than hazardMargin (zero when clear).
    engine::Vec2 hazardAvoidance(engine::Vec2 me) const;
    void write(engine::Vec2 s);
    /// Where a fighter is: for the bot's own, its root (the part its steering moves); for a
    /// target, its head, else its tracking point, else its root.
    engine::Vec2 centreOf(const engine::GameObject& fighter) const;
    static const engine::Transform* pointOf(const engine::GameObject& fighter);
    void refreshView() const;

    BotWeaponSeek m_weapons; ///< with empty hands, a weapon within reach comes first

    engine::Vec2 m_anchor;     ///< where the bot was when the stuck check last restarted
    double m_anchorTime = 0;   ///< real time of that restart
    double m_escapeUntil = -1; ///< a break-free manoeuvre runs until this real time
    engine::Vec2 m_escape;     ///< its steering
    /// What the bot reads of the fighters it fights and of the hazards, as found while no object,
    /// component or parent has changed since (engine::GameObject::listsVersion).
    struct Seen {
        engine::GameObject* go;
        const HealthScript* health;
        const engine::BoxCollider2D* box;
        const engine::Transform* point;
    };
    mutable std::vector<Seen> m_targets, m_hazards;
    mutable uint64_t m_viewVersion = 0;
    mutable bool m_viewKnown = false;
};
