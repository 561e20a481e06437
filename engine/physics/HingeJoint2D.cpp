/*
 * Implements a revolute joint with optional angle limits and a motor. Settings are kept in degrees
 * and converted to radians wherever they reach Box2D, and readings are converted back. Each setter
 * stores its value first and then updates the live joint in place, so a change needs no
 * re-creation; createJoint applies the stored values when the joint is next made.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(HingeJoint2D)

void HingeJoint2D::reflect(Fields& f) {
    Joint2D::reflect(f);
    f("useLimits", m_useLimits);
    f("limits.min", m_limits.min);
    f.range("limits.min", -360, 360);
    f("limits.max", m_limits.max);
    f.range("limits.max", -360, 360);
    f("useMotor", m_useMotor);
    f("motor.motorSpeed", m_motor.motorSpeed);
    f("motor.maxMotorTorque", m_motor.maxMotorTorque);
}

namespace {
// Valid only for joints made by createJoint below, which are all revolute; callers check
// isSimulated() first, so the pointer is not null.
b2RevoluteJoint* revolute(b2Joint* j) {
    return static_cast<b2RevoluteJoint*>(j);
}
} // namespace

void HingeJoint2D::setUseLimits(bool u) {
    m_useLimits = u;
    if (isSimulated()) revolute(m_jointForSubclass())->EnableLimit(u);
}

void HingeJoint2D::setLimits(JointAngleLimits2D l) {
    // Equal limits pass and hold the hinge at that one angle. Box2D asserts lower <= upper in
    // SetLimits, so a reversed pair must not get there.
    if (!std::isfinite(l.min) || !std::isfinite(l.max) || l.min > l.max) {
        log::warn("HingeJoint2D on '{}': limits {}..{} need min <= max; ignored", gameObject().name(), l.min,
                  l.max);
        return;
    }
    m_limits = l;
    if (isSimulated()) revolute(m_jointForSubclass())->SetLimits(l.min * kDeg2Rad, l.max * kDeg2Rad);
}

void HingeJoint2D::setUseMotor(bool u) {
    m_useMotor = u;
    if (isSimulated()) revolute(m_jointForSubclass())->EnableMotor(u);
}

void HingeJoint2D::setMotor(JointMotor2D m) {
    if (!std::isfinite(m.motorSpeed) || !std::isfinite(m.maxMotorTorque)) return;
    m_motor = m;
    if (!isSimulated()) return;
    // For example, 180 degrees/s becomes about 3.14 rad/s. The torque is not an angle and goes
    // through unconverted.
    revolute(m_jointForSubclass())->SetMotorSpeed(m.motorSpeed * kDeg2Rad);
    revolute(m_jointForSubclass())->SetMaxMotorTorque(m.maxMotorTorque);
}

float HingeJoint2D::jointAngle() const {
    return isSimulated() ? revolute(m_jointForSubclass())->GetJointAngle() * kRad2Deg : 0.f;
}

float HingeJoint2D::jointSpeed() const {
    return isSimulated() ? revolute(m_jointForSubclass())->GetJointSpeed() * kRad2Deg : 0.f;
}

float HingeJoint2D::referenceAngle() const {
    return m_referenceAngle * kRad2Deg;
}

b2Joint* HingeJoint2D::createJoint(PhysicsWorld& w, b2Body* a, b2Body* b) {
    b2RevoluteJointDef d;
    fillAnchoredDef(d, a, b);
    // reflect() binds min and max as separate fields without the check in setLimits, so the order
    // is tested again here. With min 30 and max 10 the limit is disabled and both angles are
    // passed as 0.
    const bool limitsOk = m_limits.min <= m_limits.max;
    // Joints are re-created often, so the flag keeps this to one log line per component.
    if (m_useLimits && !limitsOk && !m_warnedLimits) {
        m_warnedLimits = true;
        log::warn("Hinge joint on '{}': limits.min {} is above limits.max {}; the limits are off",
                  gameObject().name(), m_limits.min, m_limits.max);
    }
    d.enableLimit = m_useLimits && limitsOk;
    d.lowerAngle = limitsOk ? m_limits.min * kDeg2Rad : 0.f;
    d.upperAngle = limitsOk ? m_limits.max * kDeg2Rad : 0.f;
    d.enableMotor = m_useMotor;
    d.motorSpeed = m_motor.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = m_motor.maxMotorTorque;
    return w.impl().world.CreateJoint(&d);
}

} // namespace engine
