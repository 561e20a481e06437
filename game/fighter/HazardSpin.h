#pragma once
// Keeps a hazard turning at a constant rate (the spinning saw blade). With a kinematic body the
// turn goes through the physics, so whatever touches the blade is met by a moving edge.
#include "engine/core/Component.h"

class HazardSpin : public engine::Component {
    ENGINE_COMPONENT(HazardSpin)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    /// Degrees per game second, counter-clockwise.
    float degreesPerSecond = 360.f;
};
