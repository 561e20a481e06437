/*
 * Keeps a collider's settings and its Box2D fixture in step: a setter stores the value, then
 * either patches the fixture in place or has the world attach the collider again. Enabling
 * registers the collider with its scene's PhysicsWorld, and the other callbacks pass on disabling
 * and layer, tag, scene or parent changes. Without a fixture or a slot in the world, setters only
 * store and the touch and point queries answer false.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace engine {

// World pointer, fixture and list slot stay at their defaults, so the copy never claims a fixture
// or slot that belongs to the original.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), m_offset(o.m_offset), m_isTrigger(o.m_isTrigger), m_friction(o.m_friction),
      m_bounciness(o.m_bounciness) {}

Collider2D::~Collider2D() {
    detail::receiversChanged(); // pairs remember their colliders
    if (m_world) m_world->impl().removeCollider(*this);
}

void Collider2D::reflect(Fields& f) {
    f("isTrigger", m_isTrigger);
    f("offset", m_offset);
    f.range("offset", -10000, 10000);
    f("friction", m_friction);
    f("bounciness", m_bounciness);
}

void Collider2D::setIsTrigger(bool t) {
    if (t == m_isTrigger) return;
    m_isTrigger = t;
    rebuild();
}

void Collider2D::setOffset(Vec2 o) {
    if (!o.isFinite()) {
        log::warn("Collider on '{}': offset is not finite; ignored", gameObject().name());
        return;
    }
    m_offset = o;
    rebuild();
}

void Collider2D::setFriction(float f) {
    if (!std::isfinite(f) || f < 0) return;
    m_friction = f;
    if (m_fixture) m_fixture->SetFriction(f);
}

void Collider2D::setBounciness(float b) {
    if (!std::isfinite(b) || b < 0) return;
    m_bounciness = b;
    if (m_fixture) m_fixture->SetRestitution(b);
}

bool Collider2D::isTouching(const Collider2D& other) const {
    if (!m_fixture || !other.m_fixture) return false;
    // The list belongs to the whole body, so contacts of its other colliders appear too, and
    // either fixture may come first. Box2D can also list a contact before the shapes meet, hence
    // the IsTouching test.
    for (const b2ContactEdge* e = m_fixture->GetBody()->GetContactList(); e; e = e->next) {
        const b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        if ((c->GetFixtureA() == m_fixture && c->GetFixtureB() == other.m_fixture) ||
            (c->GetFixtureB() == m_fixture && c->GetFixtureA() == other.m_fixture))
            return true;
    }
    return false;
}

bool Collider2D::overlapPoint(Vec2 p) const {
    return m_fixture && m_fixture->TestPoint(toB2(p));
}

int Collider2D::layer() const {
    return hasGameObject() ? gameObject().layer() : 0;
}

void Collider2D::onEnable() {
    if (!gameObject().scene()) return;
    m_world = &PhysicsWorld::of(*gameObject().scene());
    m_world->impl().addCollider(*this);
}

void Collider2D::onDisable() {
    if (!m_world) return;
    m_world->impl().removeCollider(*this);
    m_world->impl().flushQueuedExits();
}

void Collider2D::onLayerChanged() {
    m_layer = layer();
    if (m_world && m_fixture) m_world->impl().refilterCollider(*this);
}

void Collider2D::onTagChanged(const std::string& oldTag) {
    // Only where trigger pairs go by one of the two tags: a re-filter is not free, and pairs
    // must not be looked at again (nor bodies woken) for tags no rule names.
    if (!m_world || !m_fixture) return;
    const PhysicsSettings& s = PhysicsSettings::current();
    if (!((s.tagBit(oldTag) | s.tagBit(gameObject().tag())) & s.involvedTags)) return;
    m_fixture->Refilter();
}

uint32_t Collider2D::tagBits() {
    const uint64_t lists = GameObject::listsVersion();
    if (m_tagBitsLists == lists && m_tagBitsGeneration == PhysicsSettings::generation) return m_tagBits;
    const PhysicsSettings& s = PhysicsSettings::current();
    m_tagBits = s.tagBit(gameObject().tag());
    // A collider on a child object also answers to its body's tag: with the default tags, an
    // "Untagged" child (bit 0) of a "Player" body (bit 5) gives 1 | 32 = 33.
    if (m_attached && &m_attached->gameObject() != &gameObject())
        m_tagBits |= s.tagBit(m_attached->gameObject().tag());
    m_tagBitsLists = lists;
    m_tagBitsGeneration = PhysicsSettings::generation;
    return m_tagBits;
}

void Collider2D::onSceneChanged() {
    if (!m_world || m_worldIndex < 0) return;
    // The old world must let go while m_world still points to it; only then is the pointer moved
    // on.
    m_world->impl().removeCollider(*this, false);
    m_world->impl().flushQueuedExits();
    m_world = &PhysicsWorld::of(*gameObject().scene());
    m_world->impl().addCollider(*this);
}

void Collider2D::onTransformParentChanged() {
    // Forgets the remembered transform versions, so the old pose cannot pass for current. The new
    // ancestors may also hold a different nearest Rigidbody2D, which the rebuild picks up.
    m_poseSig = ~0ull;
    rebuild();
}

void Collider2D::rebuild() {
    if (!m_world || m_worldIndex < 0) return;
    m_world->impl().attachCollider(*this);
    m_world->impl().flushQueuedExits();
}

} // namespace engine
