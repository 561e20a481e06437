/*
 * Manages the life of a Box2D joint around the stored settings. Enabling registers the component
 * with its scene's world, and disabling, changing scene or destruction removes it. Changes to the
 * partner, the anchors or the collision flag go through recreate(), which drops the old joint and
 * tries to make a new one; break limits are only stored and flagged to the world. captureConfig()
 * fixes the connected anchor and reference angle once per partner, so re-creation does not shift
 * the held pose.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace engine {

Joint2D::Joint2D(const Joint2D& o)
    : Component(o), m_connectedBody(o.m_connectedBody), m_enableCollision(o.m_enableCollision),
      m_breakForce(o.m_breakForce), m_breakTorque(o.m_breakTorque), m_anchor(o.m_anchor),
      m_connectedAnchor(o.m_connectedAnchor), m_autoConfigure(o.m_autoConfigure) {}

Joint2D::~Joint2D() {
    if (m_world) m_world->impl().removeJoint(*this);
}

void Joint2D::reflect(Fields& f) {
    f("connectedBody", m_connectedBody);
    f("enableCollision", m_enableCollision);
    f("breakForce", m_breakForce);
    f.range("breakForce", 0, 3.4e38);
    f("breakTorque", m_breakTorque);
    f.range("breakTorque", 0, 3.4e38);
    f("anchor", m_anchor);
    f.range("anchor", -10000, 10000);
    f("connectedAnchor", m_connectedAnchor);
    f.range("connectedAnchor", -10000, 10000);
    f("autoConfigureConnectedAnchor", m_autoConfigure);
}

void Joint2D::setConnectedBody(Rigidbody2D* b) {
    // The capture is not cleared here: captureConfig compares partners, so a different body is
    // captured afresh and the same one keeps its pose.
    m_connectedBody = b;
    recreate();
}

void Joint2D::setEnableCollision(bool e) {
    if (e == m_enableCollision) return;
    m_enableCollision = e;
    recreate();
}

void Joint2D::setBreakForce(float f) {
    // Infinity is let through on purpose of the default: it means the joint never breaks. Only NaN
    // and negative values are refused.
    if (std::isnan(f) || f < 0) {
        log::warn("Joint on '{}': break force {} is not valid; ignored", gameObject().name(), f);
        return;
    }
    m_breakForce = f;
    if (m_world) m_world->impl().breakableDirty = true;
}

void Joint2D::setBreakTorque(float t) {
    if (std::isnan(t) || t < 0) {
        log::warn("Joint on '{}': break torque {} is not valid; ignored", gameObject().name(), t);
        return;
    }
    m_breakTorque = t;
    if (m_world) m_world->impl().breakableDirty = true;
}

void Joint2D::setAnchor(Vec2 a) {
    if (!a.isFinite()) return;
    m_anchor = a;
    // The automatic connected anchor was derived from the old anchor, so it must be captured
    // again. This retakes the reference angle from the current poses as well.
    if (m_autoConfigure) m_captured = false;
    recreate();
}

void Joint2D::setConnectedAnchor(Vec2 a) {
    if (!a.isFinite()) return;
    // With auto-configure on, this value lasts only until the next capture, which overwrites it.
    m_connectedAnchor = a;
    recreate();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool a) {
    if (a == m_autoConfigure) return;
    m_autoConfigure = a;
    if (a) m_captured = false;
    recreate();
}

Vec2 Joint2D::reactionForce() const {
    // Box2D wants the inverse time step to turn the last step's impulse into a force, so a step of
    // zero is ruled out before dividing.
    if (!m_joint || !(Time::fixedDeltaTime > 0)) return {};
    return fromB2(m_joint->GetReactionForce(1.f / Time::fixedDeltaTime));
}

float Joint2D::reactionTorque() const {
    if (!m_joint || !(Time::fixedDeltaTime > 0)) return 0;
    return m_joint->GetReactionTorque(1.f / Time::fixedDeltaTime);
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return hasGameObject() ? getComponent<Rigidbody2D>() : nullptr;
}

void Joint2D::onEnable() {
    if (!gameObject().scene()) return;
    m_world = &PhysicsWorld::of(*gameObject().scene());
    m_world->impl().addJoint(*this);
}

void Joint2D::onDisable() {
    if (m_world) m_world->impl().removeJoint(*this);
}

void Joint2D::onSceneChanged() {
    if (!m_world || m_worldIndex < 0) return;
    m_world->impl().removeJoint(*this);
    m_world = &PhysicsWorld::of(*gameObject().scene());
    m_world->impl().addJoint(*this);
}

void Joint2D::recreate() {
    if (!m_world || m_worldIndex < 0) return;
    auto& w = m_world->impl();
    w.destroyJoint(*this);
    // A joint that cannot be made now is left pending in the world rather than treated as an
    // error.
    if (!w.tryCreateJoint(*this)) w.jointsPending = true;
}

void Joint2D::captureConfig(b2Body* a, b2Body* b) {
    auto* conn = reinterpret_cast<Rigidbody2D*>(a->GetUserData().pointer);
    // A body with no Rigidbody2D in its user data gives an empty handle, so being tied to the
    // world counts as a partner of its own.
    const ObjectHandle with = conn ? conn->handle() : ObjectHandle{};
    if (m_captured && m_capturedWith == with) return;
    // Anchors and the held angle come from the poses at the moment the joint is first made with
    // this partner; later re-creations (disable/enable, reactivation) keep them.
    if (m_autoConfigure) m_connectedAnchor = fromB2(a->GetLocalPoint(b->GetWorldPoint(toB2(m_anchor))));
    m_referenceAngle = b->GetAngle() - a->GetAngle();
    m_captured = true;
    m_capturedWith = with;
}

} // namespace engine
