/*
 * Keeps a rigid body's settings in the component and mirrors them into a Box2D body while one
 * exists. Without a body, setters only store values and getters answer from those or from the
 * object's transform. Mass, inertia and centre of mass go through applyMassData, since Box2D would
 * otherwise derive them from fixture density; code that depends on them calls settleMassData
 * first. The enable, disable and scene hooks hand the component to PhysicsWorldImpl, which runs
 * the step, while movePosition and moveRotation merely leave it a target.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D)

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

// The list is written by hand, so a new setting must be added here or copies silently get its
// default. The runtime members are left out on purpose: a copied m_body would give two components
// one Box2D body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o), m_bodyType(o.m_bodyType), m_mass(o.m_mass), m_drag(o.m_drag),
      m_angularDrag(o.m_angularDrag), m_gravityScale(o.m_gravityScale), m_freezeRotation(o.m_freezeRotation),
      m_inertiaOverride(o.m_inertiaOverride), m_collisionDetection(o.m_collisionDetection),
      m_velocity(o.m_velocity), m_angularVelocity(o.m_angularVelocity) {}

Rigidbody2D::~Rigidbody2D() {
    if (m_body && m_world) m_world->impl().removeBody(*this, false);
}

// Binds the members themselves, not the setters, so a value written through here skips their
// checks and their calls into Box2D. "inertia" is the override, not the computed figure that
// inertia() returns.
void Rigidbody2D::reflect(Fields& f) {
    f("bodyType", m_bodyType);
    f("mass", m_mass);
    f.range("mass", 0.001, 100000);
    f("drag", m_drag);
    f.range("drag", 0, 1000);
    f("angularDrag", m_angularDrag);
    f.range("angularDrag", 0, 1000);
    f("gravityScale", m_gravityScale);
    f.range("gravityScale", -100, 100);
    f("freezeRotation", m_freezeRotation);
    f("inertia", m_inertiaOverride);
    f.range("inertia", -1, 100000); // below 0: computed from the colliders
    f("collisionDetectionMode", m_collisionDetection);
}

namespace {
bool finiteOrWarn(const Rigidbody2D& rb, const char* what, float v) {
    if (std::isfinite(v)) return true;
    log::warn("Rigidbody2D on '{}': {} {} is not finite; ignored", rb.gameObject().name(), what, v);
    return false;
}
bool finiteOrWarn(const Rigidbody2D& rb, const char* what, Vec2 v) {
    if (v.isFinite()) return true;
    log::warn("Rigidbody2D on '{}': {} ({}, {}) is not finite; ignored", rb.gameObject().name(), what, v.x,
              v.y);
    return false;
}
b2BodyType toB2Type(RigidbodyType2D t) {
    return t == RigidbodyType2D::Dynamic     ? b2_dynamicBody
           : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                             : b2_staticBody;
}
} // namespace

// Box2D's SetType recomputes mass from fixture density, so the configured mass has to be put back
// right after it.
void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    m_bodyType = t;
    if (!m_body) return;
    m_body->SetType(toB2Type(t));
    applyMassData();
}

void Rigidbody2D::setMass(float m) {
    // Written as a negated comparison so that NaN, for which m > 0 is false, is refused too;
    // infinity passes that test and needs the second one.
    if (!(m > 0.f) || !std::isfinite(m)) {
        log::warn("Rigidbody2D on '{}': mass {} must be positive; ignored", gameObject().name(), m);
        return;
    }
    m_mass = m;
    applyMassData();
}

void Rigidbody2D::setDrag(float d) {
    if (!finiteOrWarn(*this, "drag", d)) return;
    m_drag = d;
    if (m_body) m_body->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
    if (!finiteOrWarn(*this, "angular drag", d)) return;
    m_angularDrag = d;
    if (m_body) m_body->SetAngularDamping(d);
}

void Rigidbody2D::setGravityScale(float s) {
    if (!finiteOrWarn(*this, "gravity scale", s)) return;
    const bool changed = s != m_gravityScale;
    m_gravityScale = s;
    if (!m_body) return;
    m_body->SetGravityScale(s);
    // Box2D does not wake a body when its gravity scale changes, so a sleeping one would hang
    // where it is. Waking only on a real change lets code set the same value every frame without
    // keeping the body awake.
    if (changed && m_bodyType == RigidbodyType2D::Dynamic) m_body->SetAwake(true);
}

void Rigidbody2D::setFreezeRotation(bool f) {
    m_freezeRotation = f;
    if (m_body) {
        // SetFixedRotation resets the mass data from the fixtures, hence the applyMassData that
        // follows.
        m_body->SetFixedRotation(f);
        applyMassData();
    }
}

// Box2D reports inertia about the body origin, so the mass times squared distance to the centre is
// taken off. With mass 2, centre (3, 0) and a reported 20, the result is 20 - 2 * 9 = 2. The max
// keeps rounding from giving a small negative.
float Rigidbody2D::inertia() const {
    settleMassData();
    if (m_body && m_body->GetType() == b2_dynamicBody) {
        const b2Vec2 c = m_body->GetLocalCenter();
        return std::max(0.f, m_body->GetInertia() - m_body->GetMass() * b2Dot(c, c));
    }
    return m_inertiaOverride < 0 ? 0.f : m_inertiaOverride;
}

void Rigidbody2D::setInertia(float i) {
    // Unlike mass, zero is accepted here: it stops the body from turning. Negative values, which
    // mean "computed" inside m_inertiaOverride, cannot be set this way.
    if (!(i >= 0.f) || !std::isfinite(i)) {
        log::warn("Rigidbody2D on '{}': inertia {} must be zero or positive; ignored", gameObject().name(),
                  i);
        return;
    }
    m_inertiaOverride = i;
    applyMassData();
}

void Rigidbody2D::massDataChanged() {
    if (m_stepped)
        applyMassData();
    else
        m_massStale = true;
}

void Rigidbody2D::applyMassData() {
    // Cleared before anything else, so that a getter called from further down, which settles
    // first, does not start this method again.
    m_massStale = false;
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from fixture density; here mass is a setting of the body, so the shape
    // only gives the centre of mass and (scaled to the mass) the natural inertia.
    m_body->ResetMassData();
    b2MassData natural;
    m_body->GetMassData(&natural);
    b2MassData md;
    md.mass = m_mass;
    md.center = natural.center;
    float ic = 0.f;
    // Moves the inertia to the centre of mass, then scales it to the set mass. Shapes giving mass
    // 4, centre (1, 0) and inertia 10 leave 10 - 4 = 6; for a set mass of 2 that is 3, and md.I
    // below becomes 3 + 2 * 1 = 5. The test avoids dividing by zero when the shapes have no mass.
    if (natural.mass > 0.f)
        ic = (natural.I - natural.mass * b2Dot(natural.center, natural.center)) * (m_mass / natural.mass);
    if (m_inertiaOverride >= 0.f) ic = m_inertiaOverride;
    // SetMassData takes the inertia about the body origin. 0 (or less) means "does not turn".
    md.I = ic > 0.f ? ic + m_mass * b2Dot(md.center, md.center) : 0.f;
    m_body->SetMassData(&md);
    // Fixed joints are told to refresh their springs once the new mass is in place. The user data
    // is read back as a Joint2D pointer, so it must have been stored as exactly that type; joints
    // with none are skipped.
    for (b2JointEdge* e = m_body->GetJointList(); e; e = e->next)
        if (auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer))
            if (auto* fj = dynamic_cast<FixedJoint2D*>(j)) fj->refreshSpring();
}

Vec2 Rigidbody2D::centerOfMass() const {
    settleMassData();
    return m_body ? fromB2(m_body->GetLocalCenter()) : Vec2{};
}
Vec2 Rigidbody2D::worldCenterOfMass() const {
    settleMassData();
    return m_body ? fromB2(m_body->GetWorldCenter()) : position();
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D m) {
    m_collisionDetection = m;
    if (m_body) m_body->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::velocity() const {
    return m_body ? fromB2(m_body->GetLinearVelocity()) : m_velocity;
}

// With a body, Box2D holds the velocity and m_velocity is left as it was; velocity() chooses
// between the two by the same test.
void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finiteOrWarn(*this, "velocity", v)) return;
    if (m_body)
        m_body->SetLinearVelocity(toB2(v));
    else
        m_velocity = v;
}

float Rigidbody2D::angularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * kRad2Deg : m_angularVelocity;
}

void Rigidbody2D::setAngularVelocity(float w) {
    if (!finiteOrWarn(*this, "angular velocity", w)) return;
    settleMassData(); // a shift of the centre of mass moves the body by its turn at that moment
    if (m_body)
        m_body->SetAngularVelocity(w * kDeg2Rad);
    else
        m_angularVelocity = w;
}

Vec2 Rigidbody2D::position() const {
    return m_body ? fromB2(m_body->GetPosition()) : transform().position().xy();
}
float Rigidbody2D::rotation() const {
    return m_body ? m_body->GetAngle() * kRad2Deg : transform().rotation();
}

// Writes the object, the body and m_syncedPos together so that all three agree on the pose. The
// object keeps its z, and the body its angle.
void Rigidbody2D::setPosition(Vec2 p) {
    if (!finiteOrWarn(*this, "position", p)) return;
    Transform& t = transform();
    t.setPosition({p, t.position().z});
    if (!m_body) return;
    m_body->SetTransform(toB2(p), m_body->GetAngle());
    m_syncedPos = p;
}

void Rigidbody2D::setRotation(float d) {
    if (!finiteOrWarn(*this, "rotation", d)) return;
    transform().setRotation(d);
    if (!m_body) return;
    m_body->SetTransform(m_body->GetPosition(), d * kDeg2Rad);
    m_syncedRot = d;
}

void Rigidbody2D::addForce(Vec2 f, ForceMode2D mode) {
    if (!finiteOrWarn(*this, "force", f)) return;
    // Forces are not stored for later: without a dynamic body the call does nothing, whereas a
    // velocity set early is kept.
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    settleMassData(); // an impulse moves the body at once, by its mass
    if (mode == ForceMode2D::Force)
        m_body->ApplyForceToCenter(toB2(f), true);
    else
        m_body->ApplyLinearImpulseToCenter(toB2(f), true);
}

// A force of (0, 10) applied 2 units to the right of the centre of mass adds a torque of 2 * 10 =
// 20 as well as the push.
void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    if (!finiteOrWarn(*this, "force", f) || !finiteOrWarn(*this, "force position", p)) return;
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    settleMassData(); // the lever arm runs from the centre of mass
    if (mode == ForceMode2D::Force)
        m_body->ApplyForce(toB2(f), toB2(p), true);
    else
        m_body->ApplyLinearImpulse(toB2(f), toB2(p), true);
}

void Rigidbody2D::addTorque(float t, ForceMode2D mode) {
    if (!finiteOrWarn(*this, "torque", t)) return;
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    settleMassData(); // an impulse turns the body at once
    if (mode == ForceMode2D::Force)
        m_body->ApplyTorque(t, true);
    else
        m_body->ApplyAngularImpulse(t, true);
}

void Rigidbody2D::moveRotation(float d) {
    if (!finiteOrWarn(*this, "rotation", d)) return;
    // A static body has no velocity to carry it through a step, so it is teleported instead.
    if (m_body && m_bodyType == RigidbodyType2D::Static) {
        setRotation(d);
        return;
    }
    // Pending only when there is a body, so a move asked for earlier is dropped, not saved until
    // the body appears.
    m_moveRotationPending = m_body != nullptr;
    m_moveRotationTarget = d;
    if (m_body) ++m_world->impl().pendingMoves;
}

void Rigidbody2D::movePosition(Vec2 p) {
    if (!finiteOrWarn(*this, "position", p)) return;
    if (m_body && m_bodyType == RigidbodyType2D::Static) {
        setPosition(p);
        return;
    }
    m_movePositionPending = m_body != nullptr;
    m_movePositionTarget = p;
    if (m_body) ++m_world->impl().pendingMoves;
}

bool Rigidbody2D::isAwake() const {
    // False without a body, which makes isSleeping() true for a component that is not simulated.
    return m_body && m_body->IsAwake();
}
void Rigidbody2D::wakeUp() {
    if (m_body) m_body->SetAwake(true);
}
void Rigidbody2D::sleep() {
    if (m_body) m_body->SetAwake(false);
}

Vec2 Rigidbody2D::getPoint(Vec2 w) const {
    if (m_body) return fromB2(m_body->GetLocalPoint(toB2(w)));
    // Undoes the object's pose by hand: subtract the position, then turn by the negative angle.
    // For an object at (1, 0) turned 90 degrees, world point (1, 2) gives d = (0, 2) and local (2,
    // 0). Scale plays no part.
    const float r = -transform().rotation() * kDeg2Rad;
    const Vec2 d = w - transform().position().xy();
    return {std::cos(r) * d.x - std::sin(r) * d.y, std::sin(r) * d.x + std::cos(r) * d.y};
}

Vec2 Rigidbody2D::getRelativePoint(Vec2 l) const {
    if (m_body) return fromB2(m_body->GetWorldPoint(toB2(l)));
    const float r = transform().rotation() * kDeg2Rad;
    return transform().position().xy() +
           Vec2{std::cos(r) * l.x - std::sin(r) * l.y, std::sin(r) * l.x + std::cos(r) * l.y};
}

Vec2 Rigidbody2D::getPointVelocity(Vec2 w) const {
    settleMassData();
    // Without a body the stored linear velocity is returned for every point; the stored spin is
    // not added.
    return m_body ? fromB2(m_body->GetLinearVelocityFromWorldPoint(toB2(w))) : m_velocity;
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    std::vector<Collider2D*> out;
    if (!m_body) return out;
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext())
        if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) out.push_back(c);
    return out;
}

void Rigidbody2D::onEnable() {
    if (m_body || !gameObject().scene()) return;
    m_world = &PhysicsWorld::of(*gameObject().scene());
    m_world->impl().addBody(*this);
}

// Passing true hands the colliders on to the next body up, or makes them static. The exits this
// queues are delivered at once, not left for the next step.
void Rigidbody2D::onDisable() {
    if (!m_body || !m_world) return;
    m_world->impl().removeBody(*this, true);
    m_world->impl().flushQueuedExits();
}

void Rigidbody2D::onSceneChanged() {
    if (!m_body || !m_world) return;
    // Removal and the flush must come before m_world changes, because the body and its queued
    // exits belong to the old scene's world.
    m_world->impl().removeBody(*this, false);
    m_world->impl().flushQueuedExits();
    m_world = &PhysicsWorld::of(*gameObject().scene());
    m_world->impl().addBody(*this);
}

void Rigidbody2D::onTagChanged(const std::string& oldTag) {
    // Colliders on child objects carry their body's tag for the trigger filter as well.
    if (!m_body || !m_world) return;
    const PhysicsSettings& s = PhysicsSettings::current();
    // Both tags count, since losing a filtered tag changes pairs as much as gaining one. With
    // involvedTags 0110, going from 0001 to 0100 gives 0101 & 0110 = 0100 and re-filters; going
    // from 0001 to 1000 gives 0 and skips the work.
    if ((s.tagBit(oldTag) | s.tagBit(gameObject().tag())) & s.involvedTags) m_world->impl().refilterAttachedTo(*this);
}

void Rigidbody2D::onTransformParentChanged() {
    // The signature covers the ancestors, which have just changed, so it goes back to its initial
    // value. The body list must also be sorted again to keep parents before children.
    m_poseSig = ~0ull;
    if (m_body && m_world) m_world->impl().bodiesSorted = false;
}

} // namespace engine
