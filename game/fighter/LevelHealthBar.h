#pragma once
// Keeps a fighter's health bar readable: level (it does not turn with the head it sits on),
// just beyond the head on the side away from the fighter's floor, and inside the arena, so it
// never sinks into a wall, the floor or the ceiling. The bar goes when the fighter dies and
// comes back with a revival.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <vector>

class HealthScript;

class LevelHealthBar : public engine::Component {
    ENGINE_COMPONENT(LevelHealthBar)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void lateUpdate() override;

    /// The head the bar rides above.
    engine::Ref<engine::Transform> head;
    /// The objects of the bar (its back and its fill), kept at their horizontal offsets.
    std::vector<engine::Ref<engine::GameObject>> parts;
    /// World units from the head's centre to the bar's centre.
    float lift = 1.15f;
    /// Half the bar's width, kept clear of the arena's sides.
    float halfWidth = 0.85f;
    /// The arena's inside (the walls', floor's and ceiling's inner faces), in world units.
    engine::Vec2 boundsMin{-22.f, -12.f};
    engine::Vec2 boundsMax{22.f, 12.f};

    /// Where the bar's centre goes for a head at `headPos`: `lift` beyond it, away from the
    /// floor of that half of the arena (the ground below y = 0, the ceiling above), clamped so
    /// that the whole bar stays inside the bounds.
    engine::Vec2 barCentre(engine::Vec2 headPos) const;

private:
    engine::Ref<HealthScript> m_health;
    std::vector<float> m_offsets; ///< each part's horizontal offset from the bar's centre
    bool m_shown = true;
};
