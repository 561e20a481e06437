#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Transform.h"

namespace engine {

template <> const EnumInfo& enumInfo<RigidbodyType2D>() {
    static const EnumInfo e{{{"Dynamic", int(RigidbodyType2D::Dynamic)},
                             {"Kinematic", int(RigidbodyType2D::Kinematic)},
                             {"Static", int(RigidbodyType2D::Static)}}};
    return e;
}
template <> const EnumInfo& enumInfo<CollisionDetectionMode2D>() {
    static const EnumInfo e{{{"Discrete", int(CollisionDetectionMode2D::Discrete)},
                             {"Continuous", int(CollisionDetectionMode2D::Continuous)}}};
    return e;
}

Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o), m_bodyType(o.m_bodyType), m_mass(o.m_mass), m_drag(o.m_drag), m_angularDrag(o.m_angularDrag),
      m_gravityScale(o.m_gravityScale), m_freezeRotation(o.m_freezeRotation), m_inertiaOverride(o.m_inertiaOverride),
      m_collisionDetection(o.m_collisionDetection), m_velocity(o.m_velocity), m_angularVelocity(o.m_angularVelocity) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::reflect(Fields& f) {
    f("bodyType", m_bodyType);
    f("mass", m_mass);
    f("drag", m_drag);
    f("angularDrag", m_angularDrag);
    f("gravityScale", m_gravityScale);
    f("freezeRotation", m_freezeRotation);
    f("inertia", m_inertiaOverride);
    f("collisionDetectionMode", m_collisionDetection);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) { m_bodyType = t; }
void Rigidbody2D::setMass(float m) { m_mass = m; }
void Rigidbody2D::setDrag(float d) { m_drag = d; }
void Rigidbody2D::setAngularDrag(float d) { m_angularDrag = d; }
void Rigidbody2D::setGravityScale(float s) { m_gravityScale = s; }
void Rigidbody2D::setFreezeRotation(bool f) { m_freezeRotation = f; }
float Rigidbody2D::inertia() const { return m_inertiaOverride < 0 ? 0.f : m_inertiaOverride; }
void Rigidbody2D::setInertia(float i) { m_inertiaOverride = i; }
Vec2 Rigidbody2D::centerOfMass() const { return {}; }
Vec2 Rigidbody2D::worldCenterOfMass() const { return position(); }
void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D m) { m_collisionDetection = m; }
Vec2 Rigidbody2D::velocity() const { return m_velocity; }
void Rigidbody2D::setVelocity(Vec2 v) { m_velocity = v; }
float Rigidbody2D::angularVelocity() const { return m_angularVelocity; }
void Rigidbody2D::setAngularVelocity(float w) { m_angularVelocity = w; }
Vec2 Rigidbody2D::position() const { return transform().position().xy(); }
float Rigidbody2D::rotation() const { return transform().rotation(); }
void Rigidbody2D::setPosition(Vec2 p) { transform().setPosition({p, transform().position().z}); }
void Rigidbody2D::setRotation(float d) { transform().setRotation(d); }
void Rigidbody2D::addForce(Vec2, ForceMode2D) {}
void Rigidbody2D::addForceAtPosition(Vec2, Vec2, ForceMode2D) {}
void Rigidbody2D::addTorque(float, ForceMode2D) {}
void Rigidbody2D::moveRotation(float d) {
    m_moveRotationPending = true;
    m_moveRotationTarget = d;
}
void Rigidbody2D::movePosition(Vec2 p) {
    m_movePositionPending = true;
    m_movePositionTarget = p;
}
bool Rigidbody2D::isAwake() const { return true; }
void Rigidbody2D::wakeUp() {}
void Rigidbody2D::sleep() {}
Vec2 Rigidbody2D::getPoint(Vec2 w) const { return transform().inverseTransformPoint(w); }
Vec2 Rigidbody2D::getRelativePoint(Vec2 l) const { return transform().transformPoint(l); }
Vec2 Rigidbody2D::getPointVelocity(Vec2) const { return m_velocity; }
std::vector<Collider2D*> Rigidbody2D::attachedColliders() const { return {}; }
void Rigidbody2D::onEnable() {}
void Rigidbody2D::onDisable() {}
void Rigidbody2D::onSceneChanged() {}
void Rigidbody2D::onTransformParentChanged() {}
void Rigidbody2D::applyMassData() {}

} // namespace engine
