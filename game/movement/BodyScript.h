#pragma once
// Pushes its body towards an object of a given tag when the two touch: the push runs from the
// first contact point towards the other object's origin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Rigidbody2D;
}

class BodyScript : public engine::Component {
    ENGINE_COMPONENT(BodyScript)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void onCollisionEnter(const engine::Collision2D& collision) override;

    /// Adds normalise(direction) × power × ratio to the body for one physics step.
    void add_Force(engine::Vec2 direction, float ratio);

    engine::Ref<engine::Rigidbody2D> rg2d;
    std::string nameTag; ///< tag of the objects that trigger the push
    float power = 0;
};
