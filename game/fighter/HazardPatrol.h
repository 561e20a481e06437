#pragma once
// Moves a hazard back and forth along a straight track (the sliding saw of some arenas). With a
// kinematic body the motion goes through the physics as a velocity, so fighters are met by a
// moving edge; without one the object itself is moved.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class HazardPatrol : public engine::Component {
    ENGINE_COMPONENT(HazardPatrol)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// The track's far end, relative to where the hazard starts (world units).
    engine::Vec2 travel{8, 0};
    /// World units per game second.
    float speed = 4.f;

private:
    engine::Vec2 m_start;
    float m_t = 0; ///< distance along the track, 0..length
    int m_dir = 1;
    engine::Vec2 advance(float dt);
};
