#pragma once
// The plainest stand-in for a player: every frame it holds the stick (the virtual axes
// "Horizontal" and "Vertical", as player one's keys would) at full tilt toward the head of the
// nearest living enemy, and does nothing else: no holding back, no weapon seeking, no care for
// hazards. What it wins against the idle player and loses against the autoplay bot tells how
// much of a level the fists do by themselves and how much the playing does. Added only on
// request (headless runs, tests); never part of a scene's normal content.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

class HealthScript;

class ChaseBot : public engine::Component {
    ENGINE_COMPONENT(ChaseBot)
public:
    void reflect(engine::Fields& f) override;
    void update() override;
    void onDisable() override;

    /// The axes it writes (player one's by default) and the tag of the fighters it runs at.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string targetTag = "Enemy";

    /// A two-player arena: gives the second fighter (steered by player two's axes) its own
    /// chaser, going for the player's fighter.
    static void addForPlayerTwo(engine::Engine& engine);

    /// The steering from `me` toward `head`: unit length, zero when they coincide.
    static engine::Vec2 steer(engine::Vec2 me, engine::Vec2 head);

private:
    /// The nearest living target's head, if any target lives.
    std::optional<engine::Vec2> nearestHead(engine::Vec2 me) const;
    void write(engine::Vec2 s);
    void refreshView() const;

    struct Seen {
        engine::GameObject* go;
        const HealthScript* health;
        const engine::Transform* head;
    };
    /// The tagged fighters, as found while no object, component or parent has changed since.
    mutable std::vector<Seen> m_targets;
    mutable uint64_t m_viewVersion = 0;
    mutable bool m_viewKnown = false;
};
