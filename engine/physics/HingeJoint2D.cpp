#include "engine/physics/HingeJoint2D.h"

namespace engine {

void HingeJoint2D::reflect(Fields& f) {
    Joint2D::reflect(f);
    f("useLimits", m_useLimits);
    f("limits.min", m_limits.min);
    f("limits.max", m_limits.max);
    f("useMotor", m_useMotor);
    f("motor.motorSpeed", m_motor.motorSpeed);
    f("motor.maxMotorTorque", m_motor.maxMotorTorque);
}

void HingeJoint2D::setUseLimits(bool u) { m_useLimits = u; }
void HingeJoint2D::setLimits(JointAngleLimits2D l) { m_limits = l; }
void HingeJoint2D::setUseMotor(bool u) { m_useMotor = u; }
void HingeJoint2D::setMotor(JointMotor2D m) { m_motor = m; }
float HingeJoint2D::jointAngle() const { return 0; }
float HingeJoint2D::jointSpeed() const { return 0; }
float HingeJoint2D::referenceAngle() const { return m_referenceAngle * kRad2Deg; }
b2Joint* HingeJoint2D::createJoint(PhysicsWorld&, b2Body*, b2Body*) { return nullptr; }

} // namespace engine
