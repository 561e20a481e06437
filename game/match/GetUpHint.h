#pragma once
// A line in the HUD that tells a player lying still how to get up: when player one's fighter
// lies on the floor (its body parts span less than `lyingHeight` from top to bottom; standing it
// spans about twice that), has had no steering input and its steered part has hardly moved for
// `stillSeconds` of fighting, `hint` shows; the first steering input hides it again.
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Rigidbody2D;
}

class GetUpHint : public engine::Component {
    ENGINE_COMPONENT(GetUpHint)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    engine::Ref<engine::GameObject> hint; ///< the line shown (hidden at start)
    float stillSeconds = 2.f;             ///< fight seconds lying still before it shows
    float maxSpeed = 1.5f;                ///< the steered part's speed that still counts as lying still
    float deadZone = 0.2f;                ///< steering below this on both axes counts as none
    float lyingHeight = 4.5f;             ///< a fighter spanning less than this (world units) lies

    bool showing() const { return m_showing; }

private:
    void show(bool on);
    /// How far the fighter's body parts reach from the lowest to the highest.
    float span(const engine::GameObject& fighter);
    std::vector<engine::Ref<engine::Rigidbody2D>> m_parts;
    const engine::GameObject* m_partsOf = nullptr;
    float m_still = 0;
    bool m_showing = false;
};
