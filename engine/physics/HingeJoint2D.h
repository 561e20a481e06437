#pragma once
// Lets the body turn about `anchor` relative to the connected body (a revolute joint). Angles are
// degrees: jointAngle = (own rotation - connected rotation) - the relative rotation at creation, so
// limits are relative to the starting pose and positive means counter-clockwise for this body.
#include "engine/physics/Joint2D.h"

namespace engine {

struct JointAngleLimits2D {
    float min = 0; ///< degrees
    float max = 0; ///< degrees (≥ min)
};

struct JointMotor2D {
    float motorSpeed = 0; ///< degrees/s
    float maxMotorTorque = 10000;
};

class HingeJoint2D final : public Joint2D {
    ENGINE_COMPONENT(HingeJoint2D)
public:
    HingeJoint2D() = default;
    HingeJoint2D(const HingeJoint2D&) = default;
    void reflect(Fields& f) override;

    bool useLimits() const { return m_useLimits; }
    void setUseLimits(bool u);
    JointAngleLimits2D limits() const { return m_limits; }
    /// min > max is refused with a log line.
    void setLimits(JointAngleLimits2D l);
    bool useMotor() const { return m_useMotor; }
    void setUseMotor(bool u);
    JointMotor2D motor() const { return m_motor; }
    void setMotor(JointMotor2D m);

    /// Current angle relative to the starting pose (degrees) and its rate (degrees/s).
    float jointAngle() const;
    float jointSpeed() const;
    /// Relative rotation at creation (degrees).
    float referenceAngle() const;

protected:
    b2Joint* createJoint(PhysicsWorld& w, b2Body* a, b2Body* b) override;

private:
    bool m_useLimits = false;
    JointAngleLimits2D m_limits;
    bool m_warnedLimits = false; ///< the "min above max" problem was logged
    bool m_useMotor = false;
    JointMotor2D m_motor;
};

} // namespace engine
