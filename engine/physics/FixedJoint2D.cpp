#include "engine/physics/FixedJoint2D.h"

namespace engine {

void FixedJoint2D::reflect(Fields& f) {
    Joint2D::reflect(f);
    f("frequency", m_frequency);
    f("dampingRatio", m_dampingRatio);
}

void FixedJoint2D::setFrequency(float hz) { m_frequency = hz; }
void FixedJoint2D::setDampingRatio(float r) { m_dampingRatio = r; }
float FixedJoint2D::referenceAngle() const { return m_referenceAngle * kRad2Deg; }
void FixedJoint2D::refreshSpring() {}
b2Joint* FixedJoint2D::createJoint(PhysicsWorld&, b2Body*, b2Body*) { return nullptr; }

} // namespace engine
