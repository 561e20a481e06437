#include "engine/physics/Collider2D.h"

namespace engine {

Collider2D::Collider2D(const Collider2D& o)
    : Component(o), m_offset(o.m_offset), m_isTrigger(o.m_isTrigger), m_friction(o.m_friction),
      m_bounciness(o.m_bounciness) {}

Collider2D::~Collider2D() = default;

void Collider2D::reflect(Fields& f) {
    f("isTrigger", m_isTrigger);
    f("offset", m_offset);
    f("friction", m_friction);
    f("bounciness", m_bounciness);
}

void Collider2D::setIsTrigger(bool t) { m_isTrigger = t; }
void Collider2D::setOffset(Vec2 o) { m_offset = o; }
void Collider2D::setFriction(float f) { m_friction = f; }
void Collider2D::setBounciness(float b) { m_bounciness = b; }
bool Collider2D::isTouching(const Collider2D&) const { return false; }
bool Collider2D::overlapPoint(Vec2) const { return false; }
int Collider2D::layer() const { return hasGameObject() ? gameObject().layer() : 0; }
void Collider2D::onEnable() {}
void Collider2D::onDisable() {}
void Collider2D::onLayerChanged() {}
void Collider2D::onSceneChanged() {}
void Collider2D::onTransformParentChanged() {}
void Collider2D::rebuild() {}

} // namespace engine
