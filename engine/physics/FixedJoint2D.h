#pragma once
// Holds two bodies in their relative pose at creation (a weld). `frequency` 0 is rigid; above 0
// the angular hold is a spring of that frequency (Hz) and `dampingRatio`.
#include "engine/physics/Joint2D.h"

namespace engine {

class FixedJoint2D final : public Joint2D {
    ENGINE_COMPONENT(FixedJoint2D)
public:
    FixedJoint2D() = default;
    FixedJoint2D(const FixedJoint2D&) = default;
    void reflect(Fields& f) override;

    float frequency() const { return m_frequency; }
    void setFrequency(float hz);
    float dampingRatio() const { return m_dampingRatio; }
    void setDampingRatio(float r);
    /// Relative angle held by the joint (degrees), fixed when the joint is first made.
    float referenceAngle() const;

    /// Re-derives the spring from the bodies' current inertia (done automatically on mass changes).
    void refreshSpring();

protected:
    b2Joint* createJoint(PhysicsWorld& w, b2Body* a, b2Body* b) override;

private:
    float m_frequency = 0.f;
    float m_dampingRatio = 0.f;
};

} // namespace engine
