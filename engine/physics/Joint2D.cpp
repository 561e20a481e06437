#include "engine/physics/Joint2D.h"

#include "engine/physics/Rigidbody2D.h"

namespace engine {

Joint2D::Joint2D(const Joint2D& o)
    : Component(o), m_connectedBody(o.m_connectedBody), m_enableCollision(o.m_enableCollision),
      m_breakForce(o.m_breakForce), m_breakTorque(o.m_breakTorque), m_anchor(o.m_anchor),
      m_connectedAnchor(o.m_connectedAnchor), m_autoConfigure(o.m_autoConfigure) {}

Joint2D::~Joint2D() = default;

void Joint2D::reflect(Fields& f) {
    f("connectedBody", m_connectedBody);
    f("enableCollision", m_enableCollision);
    f("breakForce", m_breakForce);
    f("breakTorque", m_breakTorque);
    f("anchor", m_anchor);
    f("connectedAnchor", m_connectedAnchor);
    f("autoConfigureConnectedAnchor", m_autoConfigure);
}

void Joint2D::setConnectedBody(Rigidbody2D* b) { m_connectedBody = b; }
void Joint2D::setEnableCollision(bool e) { m_enableCollision = e; }
void Joint2D::setBreakForce(float f) { m_breakForce = f; }
void Joint2D::setBreakTorque(float t) { m_breakTorque = t; }
void Joint2D::setAnchor(Vec2 a) { m_anchor = a; }
void Joint2D::setConnectedAnchor(Vec2 a) { m_connectedAnchor = a; }
void Joint2D::setAutoConfigureConnectedAnchor(bool a) { m_autoConfigure = a; }
Vec2 Joint2D::reactionForce() const { return {}; }
float Joint2D::reactionTorque() const { return 0; }
Rigidbody2D* Joint2D::attachedRigidbody() const { return hasGameObject() ? getComponent<Rigidbody2D>() : nullptr; }
void Joint2D::onEnable() {}
void Joint2D::onDisable() {}
void Joint2D::onSceneChanged() {}
void Joint2D::recreate() {}
void Joint2D::captureConfig(b2Body*, b2Body*) {}

} // namespace engine
