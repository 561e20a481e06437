/*
 * Implements a weld whose angular hold can be softened into a spring. Frequency and damping ratio
 * are stored as given and turned into Box2D stiffness and damping from the two bodies' inertia, in
 * createJoint for a new joint and in refreshSpring for a live one.
 */
#include "engine/physics/FixedJoint2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(FixedJoint2D)

void FixedJoint2D::reflect(Fields& f) {
    Joint2D::reflect(f);
    f("frequency", m_frequency);
    f("dampingRatio", m_dampingRatio);
}

void FixedJoint2D::setFrequency(float hz) {
    if (!(hz >= 0) || !std::isfinite(hz)) {
        log::warn("FixedJoint2D on '{}': frequency {} must be zero or positive; ignored", gameObject().name(),
                  hz);
        return;
    }
    m_frequency = hz;
    refreshSpring();
}

void FixedJoint2D::setDampingRatio(float r) {
    if (!(r >= 0) || !std::isfinite(r)) {
        log::warn("FixedJoint2D on '{}': damping ratio {} must be zero or positive; ignored",
                  gameObject().name(), r);
        return;
    }
    m_dampingRatio = r;
    refreshSpring();
}

float FixedJoint2D::referenceAngle() const {
    return m_referenceAngle * kRad2Deg;
}

void FixedJoint2D::refreshSpring() {
    if (!isSimulated()) return;
    // The cast holds because createJoint makes nothing but weld joints.
    auto* weld = static_cast<b2WeldJoint*>(m_jointForSubclass());
    float k = 0, d = 0;
    // Weld softness in this Box2D is angular only; it depends on the inertia, so it is re-derived
    // whenever the bodies' mass data changes. Frequency 0 gives stiffness 0, which is rigid.
    b2AngularStiffness(k, d, m_frequency, m_dampingRatio, weld->GetBodyA(), weld->GetBodyB());
    weld->SetStiffness(k);
    weld->SetDamping(d);
}

b2Joint* FixedJoint2D::createJoint(PhysicsWorld& w, b2Body* a, b2Body* b) {
    b2WeldJointDef d;
    fillAnchoredDef(d, a, b);
    // Stiffness is inertia times (2 pi f) squared: inertia 2 against a static body at 1 Hz gives
    // about 79. Damping also scales with f, so frequency 0 makes the damping ratio irrelevant.
    b2AngularStiffness(d.stiffness, d.damping, m_frequency, m_dampingRatio, a, b);
    return w.impl().world.CreateJoint(&d);
}

} // namespace engine
